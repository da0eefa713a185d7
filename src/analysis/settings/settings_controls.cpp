#include "analysis/settings/settings_controls.h"
#include <QMouseEvent>

namespace settings {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

int SwitchBox::value() const {
    switch (checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    default:
        return 2;
    }
}

void SwitchBox::setValue(int value) {
    setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

void SwitchBox::nextCheckState() {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QValidator::State TypingLimit::validate(QString& input, int&) const {
    return input.size() <= limit_ || input.size() <= length_ ? Acceptable : Invalid;
}

} // namespace settings
