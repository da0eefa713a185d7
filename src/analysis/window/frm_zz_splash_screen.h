#pragma once
// The splash window: shows the module's name while the analysis window starts, and again from the
// menu "?".
#include <QWidget>

class frmZZSplashScreen : public QWidget {
    Q_OBJECT
public:
    frmZZSplashScreen();
};
