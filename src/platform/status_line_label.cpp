#include "platform/status_line_label.h"
#include <QPainter>
#include <QStyle>

StatusLineLabel::StatusLineLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void StatusLineLabel::setText(const QString& text) {
    text_ = text;
    update();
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
    QPainter painter(this);
    const int flags =
        QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextWordWrap;
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text_, foregroundRole());
}
