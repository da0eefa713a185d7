#pragma once
// Small controls the settings windows need beyond Qt's: a label that reports clicks, a check box
// that the user toggles between on and off only (code may still show it grayed), and the typing
// limit of a text box, which never cuts a text that code puts into the box.
#include <QCheckBox>
#include <QLabel>
#include <QValidator>

class QAbstractButton;
class QLineEdit;

namespace settings {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class SwitchBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    // 0 unchecked, 1 checked, 2 grayed.
    int value() const;
    void setValue(int value);

protected:
    void nextCheckState() override;
};

// Refuses an edit that leaves the text longer than the limit and longer than it was, so the user
// cannot type past the limit but can still shorten a longer text that code has shown. Code that
// shows a longer text tells the limit its length before setting it (SettingsDialog::setText).
class TypingLimit : public QValidator {
    Q_OBJECT
public:
    TypingLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int& pos) const override;
    // The box's text after every change, accepted or set by code.
    void textIs(const QString& text) { length_ = text.size(); }

private:
    int limit_;
    qsizetype length_ = 0;
};

// Keeps what a settings window shows readable, whatever room its layout leaves a control: a text
// or combo box is kept at least as wide as a short value it holds (a number, a word) and shows the
// start of a longer one; a check box or option whose caption is cut shows the whole caption, with
// its tip, when the pointer rests on it.
class ReadableControls : public QObject {
    Q_OBJECT
public:
    // Values up to this many characters are shown whole; longer ones from their start.
    static constexpr int kWholeValueLength = 24;

    explicit ReadableControls(QWidget* window) : QObject(window), window_(window) {}
    // Takes on every control the window holds now; a control seen before is left as it is.
    void watch();

    // The width a text box needs to show `text` whole.
    static int widthForText(const QLineEdit* box, const QString& text);
    // What resting the pointer on a check box or option shows: its tip, led by its whole caption
    // when the caption does not fit the box.
    static QString hoverText(const QAbstractButton* button);
    static bool captionCut(const QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit(QLineEdit* box);
    QWidget* window_;
};

} // namespace settings
