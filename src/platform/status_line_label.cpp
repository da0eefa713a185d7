#include "platform/status_line_label.h"
#include <QPainter>
#include <QStyle>
#include <algorithm>

StatusLineLabel::StatusLineLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

const QString& StatusLineLabel::text() const {
    if (counted_) {
        counted_->writeTo(text_);
        counted_.reset();
    } else if (literal_) {
        formLiteral(*literal_);
        literal_.reset();
    } else if (constant_) {
        copyIntoOwn(*constant_);
        constant_.reset();
    }
    return text_;
}

void StatusLineLabel::copyIntoOwn(QStringView text) const {
    makeRoomFor(text.size());
    if (text_.size() != text.size()) text_.resize(text.size());
    std::copy(text.begin(), text.end(), text_.data());
}

void StatusLineLabel::setText(const QString& text) {
    counted_.reset();
    literal_.reset();
    constant_.reset();
    // A string of characters written in the code (no memory of its own to share, nothing can change
    // them) is kept by its characters and copied only when it is painted or read.
    if (!text.isNull() && !text.data_ptr().isMutable()) {
        constant_ = QStringView(text);
        requestPaint();
        return;
    }
    // Copied into the line's own text, not shared: a caller that writes one text again for every
    // record then keeps it to itself and needs no new one, and a text kept by its maker (made once
    // for every run) leaves the line's own text free for the next one.
    if (&text != &text_ && !text.isNull()) {
        copyIntoOwn(text);
    } else {
        text_ = text;
    }
    requestPaint();
}

void StatusLineLabel::makeRoomFor(qsizetype size) const {
    if (text_.isDetached() && text_.capacity() >= size) return;
    // Room for a run's texts at once, so that the line seldom needs more.
    constexpr qsizetype kRoom = 256;
    QString own;
    own.reserve(std::max({size, kRoom, text_.capacity()}));
    text_ = std::move(own);
}

void StatusLineLabel::setLiteralText(QUtf8StringView text) {
    counted_.reset();
    constant_.reset();
    literal_ = text;
    requestPaint();
}

void StatusLineLabel::formLiteral(QUtf8StringView text) const {
    // Plain ASCII, as texts written in the code are, goes into the line's own text where it fits.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        makeRoomFor(text.size());
        text_.resize(text.size());
        char16_t* out = reinterpret_cast<char16_t*>(text_.data());
        for (const char c : text)
            *out++ = char16_t(c);
    } else {
        text_ = text.toString();
    }
}

void StatusLineLabel::setText(const CountText& text) {
    literal_.reset();
    constant_.reset();
    counted_ = text;
    requestPaint();
}

void StatusLineLabel::requestPaint() {
    // A hidden line gets its paint when it is shown; a visible one needs one request per paint.
    if (paintRequested_ || !isVisible()) return;
    paintRequested_ = true;
    update();
}

void StatusLineLabel::showEvent(QShowEvent* event) {
    paintRequested_ = false;
    QWidget::showEvent(event);
}

void StatusLineLabel::hideEvent(QHideEvent* event) {
    paintRequested_ = false;
    QWidget::hideEvent(event);
}

QSize StatusLineLabel::sizeHint() const {
    // Room for a three-line message.
    const QFontMetrics fm = fontMetrics();
    return {fm.averageCharWidth() * 40, fm.lineSpacing() * 3};
}

QSize StatusLineLabel::minimumSizeHint() const {
    const QFontMetrics fm = fontMetrics();
    return {fm.averageCharWidth() * 10, fm.lineSpacing()};
}

void StatusLineLabel::paintEvent(QPaintEvent* /*event*/) {
    paintRequested_ = false;
    QPainter painter(this);
    const int flags =
        QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextWordWrap;
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
}
