#include "launcher/form1.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/large_pages.h"
#include "platform/quit.h"
#include "suite_wiring.h"
#include <QApplication>

int main(int argc, char** argv) {
    // Before the analysis makes its working memory.
    platform::preferLargePages();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pelmora");
    // The program ends with its last window, however it goes.
    platform::endWithTheLastWindow();
    platform::programFolder();
    wireSuite();
    Form1& launcher = Forms::get<Form1>();
    launcher.runStartUp();
    launcher.show();
    const int rc = app.exec();
    Forms::destroyAll();
    return rc;
}
