#include "platform/files.h"
#include "platform/forms.h"
#include "platform/quit.h"
#include "suite_wiring.h"
#include "utilities/commander/frm_pelmora_commander.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelmora");
    // The program ends with its last window, however it goes.
    platform::endWithTheLastWindow();
    platform::programFolder();
    wireSuite();
    showCommander();
    const int rc = app.exec();
    Forms::destroyAll();
    return rc;
}
