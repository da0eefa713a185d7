#pragma once
// A status line: word-wrapped plain text that windows set thousands of times per run (a loader
// reports every record). setText only stores the text and asks for a repaint; the size never
// depends on the text, so no layout runs, and the line paints only the newest text once events run.
// It shows text as a plain word-wrapped QLabel does.
#include <QString>
#include <QWidget>

class StatusLineLabel : public QWidget {
    Q_OBJECT
public:
    explicit StatusLineLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The last text set, at once.
    const QString& text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
