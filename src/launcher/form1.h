#pragma once
#include <QMainWindow>

class QLabel;

// The launcher window: the suite starts here. Its public services and switches (UM, BeepOnOff,
// ErrorBeepOnOff, CommonDialogMainControl, FileOpenForAppend, FolderExister, ...) are program
// services in LauncherServices (common/launcher_services.h) and work while this window is closed.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    Form1();
    ~Form1() override;

    // The status line: shows the text of LauncherServices::UM, also the text set while closed.
    QLabel* lblUserMessage = nullptr;
};
