#pragma once
#include <QMainWindow>

// The launcher window: the suite starts here.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1();
};
