#include "platform/files.h"
#include "platform/forms.h"
#include "suite_wiring.h"
#include "utilities/commander/frm_pelmora_commander.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelmora");
    QApplication::setQuitOnLastWindowClosed(true);
    platform::programFolder();
    wireSuite();
    showCommander();
    const int rc = app.exec();
    Forms::destroyAll();
    return rc;
}
