#include "platform/wheel_guard.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

// The combo box or number box a widget is, or belongs to (the line edit inside an editable one).
QWidget* valueBox(QObject* object) {
    for (auto* w = qobject_cast<QWidget*>(object); w; w = w->parentWidget()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// A box that takes the focus from the wheel would change at once under a scrolling page: it takes
// the focus from clicks and the keyboard only.
void noFocusByWheel(QWidget* box) {
    if (box->focusPolicy() == Qt::WheelFocus) box->setFocusPolicy(Qt::StrongFocus);
}

class WheelGuard : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* w = qobject_cast<QWidget*>(watched);
                w && (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
                noFocusByWheel(w);
        } else if (event->type() == QEvent::Wheel) {
            QWidget* box = valueBox(watched);
            if (box && box->isEnabled() && !box->hasFocus()) {
                // Left unaccepted, the wheel goes on to the widgets around the box: the page scrolls.
                event->ignore();
                return true;
            }
        }
        return false;
    }
};

QPointer<WheelGuard>& guard() {
    static QPointer<WheelGuard> g;
    return g;
}

} // namespace

void installWheelGuard() {
    if (guard() || !qApp) return;
    guard() = new WheelGuard;
    guard()->setParent(qApp);
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) noFocusByWheel(w);
    qApp->installEventFilter(guard());
}

void removeWheelGuard() {
    if (!guard()) return;
    qApp->removeEventFilter(guard());
    delete guard();
}

bool wheelGuardInstalled() {
    return !guard().isNull();
}

} // namespace platform
