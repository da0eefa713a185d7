#pragma once
// Gives a control the name the rest of the program (and the tests) find it by.
#include <QObject>
#include <QString>

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
