#include "platform/plain_label.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <mutex>

namespace {

// What an assistive tool asks of the label: static text named by its text, as a QLabel answers,
// unless the label was given a name of its own.
class PlainLabelAccessible : public QAccessibleWidget {
public:
    explicit PlainLabelAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name) {
            const QString own = widget()->accessibleName();
            return own.isEmpty() ? static_cast<const PlainLabel*>(widget())->text() : own;
        }
        return QAccessibleWidget::text(which);
    }
};

QAccessibleInterface* plainLabelAccessible(const QString& className, QObject* object) {
    if (className == QLatin1StringView(PlainLabel::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new PlainLabelAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

void installAccessibleFactory() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(plainLabelAccessible); });
}

} // namespace

PlainLabel::PlainLabel(QWidget* parent) : PlainLabel(QString(), parent) {}

PlainLabel::PlainLabel(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text), textGiven_(!text.isEmpty()) {
    installAccessibleFactory();
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::Label));
}

void PlainLabel::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    textGiven_ = true;
    contentChanged();
    if (QAccessible::isActive() && accessibleName().isEmpty()) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
}

int PlainLabel::alignment() const {
    const Qt::LayoutDirection direction = text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    return int(QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter)) | Qt::TextExpandTabs;
}

QSize PlainLabel::measure() const {
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    // A label never given a text holds the room of one character, as a QLabel does.
    if (!textGiven_) return {metrics.averageCharWidth(), metrics.height()};
    // Measured as QLabel measures a plain text: without centring (it would round), in a box 2,000
    // pixels wide for the preferred size.
    const int flags = alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const QMargins margins = contentsMargins();
    const int room = 2000 - (margins.left() + margins.right());
    return metrics.boundingRect(0, 0, room, 2000, flags, text_).size();
}

QSize PlainLabel::withMargins(QSize text) const {
    const QMargins margins = contentsMargins();
    return (text + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
        .expandedTo(minimumSize());
}

QSize PlainLabel::sizeHint() const {
    if (!measured_) {
        textSize_ = measure();
        measured_ = true;
    }
    return withMargins(textSize_);
}

QSize PlainLabel::minimumSizeHint() const {
    // QLabel takes its minimum from the text laid out in no width and in the widest; a text that never
    // wraps lays out alike in any width (its lines end only at its line breaks): the preferred size.
    return sizeHint();
}

void PlainLabel::contentChanged() {
    measured_ = false;
    updateGeometry();
    update(contentsRect());
}

void PlainLabel::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ContentsRectChange:
    case QEvent::StyleChange:
        contentChanged();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void PlainLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const int flags =
        alignment() | (text_.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), text_,
                          foregroundRole());
}
