#pragma once
// Controls side by side in one row of a window, left-aligned.
#include <QHBoxLayout>
#include <QWidget>
#include <initializer_list>

namespace platform {

inline QWidget* controlRow(std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : widgets)
        layout->addWidget(c);
    layout->addStretch();
    return w;
}

} // namespace platform
