#pragma once
// A label of one plain text that readouts rewrite at every run. It shows and sizes exactly as a QLabel
// with the same text, font and palette (aligned left and centred vertically, no frame, no margin, no
// word wrap).
//
// QLabel reports every new text to the accessibility layer, and that report looks the label up in
// Qt's store of accessible objects, which makes memory even while no assistive tool listens. This
// label reports a new text only while one does, and answers an assistive tool with the role and name
// a QLabel gives.
#include <QSize>
#include <QString>
#include <QWidget>

class PlainLabel : public QWidget {
    Q_OBJECT
public:
    explicit PlainLabel(QWidget* parent = nullptr);
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The alignment of the text given its direction, as QLabel draws and measures it.
    int alignment() const;
    // The size of the text laid out as QLabel lays out its preferred size, without the contents margins.
    QSize measure() const;
    // A text size with the contents margins, at least the minimum size.
    QSize withMargins(QSize text) const;
    // The text, font or contents changed: the sizes are measured anew and the label drawn again.
    void contentChanged();

    QString text_;
    // False until a text other than the one held is set, as for a QLabel.
    bool textGiven_ = false;
    // The text's size, measured when asked for after a change; the minimum size counts at every ask.
    mutable QSize textSize_;
    mutable bool measured_ = false;
};
