/*
 * Both entry points share run(), which names the application, wires the modules, shows the chosen
 * first window and runs the event loop until the last window closes.
 */
#include "program.h"
#include "launcher/form1.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/quit.h"
#include "suite_wiring.h"
#include "utilities/commander/frm_pelmora_commander.h"
#include <QApplication>
#include <functional>

namespace {

int run(const std::function<void()>& showFirstWindow) {
    QApplication::setApplicationName("Pelmora");
    // The program ends with its last window, however it goes.
    platform::endWithTheLastWindow();
    platform::programFolder();
    wireSuite();
    showFirstWindow();
    const int rc = QApplication::exec();
    // Forms are destroyed after the loop returns, while the QApplication made by main() still
    // exists.
    Forms::destroyAll();
    return rc;
}

} // namespace

int runFromTheLauncher() {
    return run([] {
        Form1& launcher = Forms::get<Form1>();
        launcher.runStartUp();
        launcher.show();
    });
}

int runFromTheCommander() {
    return run(showCommander);
}
