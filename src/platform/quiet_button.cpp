#include "platform/quiet_button.h"
#include <QAccessible>
#include <QEvent>

void QuietButton::changeEvent(QEvent* event) {
    // A pressed button that is disabled lets go of the press (and says so) as a QPushButton does.
    if (event->type() == QEvent::EnabledChange && !QAccessible::isActive() && !isDown()) {
        update(); // drawn in its new state, as QWidget does on the change
        return;
    }
    QPushButton::changeEvent(event);
}
