#pragma once
// Small controls the settings windows need beyond Qt's: a label that reports clicks, a check box
// that the user toggles between on and off only (code may still show it grayed), and the typing
// limit of a text box, which never cuts a text that code puts into the box.
#include <QCheckBox>
#include <QLabel>
#include <QValidator>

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

} // namespace settings
