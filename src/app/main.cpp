#include "platform/large_pages.h"
#include "program.h"
#include <QApplication>

int main(int argc, char** argv) {
    // Before the analysis makes its working memory.
    platform::preferLargePages();
    QApplication app(argc, argv);
    return runFromTheLauncher();
}
