#pragma once
// A status line: word-wrapped plain text that windows set thousands of times per run (a loader
// reports every record). setText only keeps the text and asks for a repaint, once until that paint
// has run (thousands of texts between two paints cost one request); the size never depends on the
// text, so no layout runs, and the line paints only the newest text once events run. A counted
// text is kept as its parts, a text written in the code as it stands, and either is formed only when
// it is painted or read, as is a string of characters written in the code. It shows text as a plain
// word-wrapped QLabel does.
#include "platform/count_text.h"
#include <QString>
#include <QUtf8StringView>
#include <QWidget>
#include <optional>

class StatusLineLabel : public QWidget {
    Q_OBJECT
public:
    explicit StatusLineLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The last text set, at once.
    const QString& text() const;
    void setText(const QString& text);
    // A text written in the code (it lives as long as the program), as it stands: kept as it is and
    // formed only when it is painted or read.
    void setLiteralText(QUtf8StringView text);
    void setText(const CountText& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void requestPaint();
    // Makes text_ the line's own, with room for `size` characters.
    void makeRoomFor(qsizetype size) const;
    // A literal into the line's own text.
    void formLiteral(QUtf8StringView text) const;
    void copyIntoOwn(QStringView text) const;

    mutable QString text_;
    // A counted text set last and not formed yet (it is formed in text_).
    mutable std::optional<CountText> counted_;
    // A text written in the code set last and not formed yet (it is formed in text_).
    mutable std::optional<QUtf8StringView> literal_;
    // A string of characters written in the code set last and not copied yet (it is copied into
    // text_).
    mutable std::optional<QStringView> constant_;
    bool paintRequested_ = false; // a repaint is asked for and has not run yet
};
