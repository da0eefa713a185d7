#pragma once
// Gives a control the name the rest of the program (and the tests) find it by.
#include <QObject>
#include <QString>
#include <QWidget>

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A new control of `parent` with its name and, where the control shows one, its design-time text.
template <class W> W* named(QWidget* parent, const char* name, const char* text = nullptr) {
    W* widget = named(new W(parent), name);
    if constexpr (requires { widget->setText(QString()); }) {
        if (text) widget->setText(QString::fromLatin1(text));
    }
    return widget;
}
