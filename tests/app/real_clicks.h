#pragma once
// Clicks as a user's hand gives them, for the probes that run the suite as a child process: each one
// reaches the program as the window system hands it a click, so that an open menu, a modal box or a
// disabled control has its say as it has for the user.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

// A click to the control's window at the place `at` of the control.
inline void realClick(QWidget* control, QPoint at) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, at));
}

inline void realClick(QWidget* control) {
    realClick(control, control->rect().center());
}

// The entry `item` of the menu `menu` of the menu bar `bar`, opened and chosen with real clicks; false
// when the menu did not open.
inline bool realMenuClick(QMenuBar* bar, QMenu* menu, QAction* item) {
    realClick(bar, bar->actionGeometry(menu->menuAction()).center());
    if (QApplication::activePopupWidget() != menu) return false;
    realClick(menu, menu->actionGeometry(item).center());
    return true;
}

// The entry `item` of whichever menu of the window's menu bar holds it, opened and chosen with real
// clicks; false when no menu of the bar holds it or the menu did not open.
inline bool realMenuClick(QWidget* window, QAction* item) {
    auto* bar = window->findChild<QMenuBar*>();
    if (!bar) return false;
    for (QAction* entry : bar->actions())
        if (QMenu* menu = entry->menu(); menu && menu->actions().contains(item))
            return realMenuClick(bar, menu, item);
    return false;
}

// The window's close box, as the window manager closes the window when it is clicked: the close that
// the window system asks of the window, which the window may refuse.
inline void closeBoxClick(QWidget* window) {
    if (QWindow* handle = window->windowHandle()) handle->close();
}
