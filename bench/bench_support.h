#pragma once
// What the benchmark programs that drive windows share: a program folder of their own for the
// whole run, and the run itself inside an offscreen application.
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace bench {

// A temporary folder that lives as long as the program.
inline QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Runs the benchmarks named on the command line, then destroys every window they loaded.
inline void runBenchmarksAndCloseWindows(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Forms::destroyAll();
}

// A whole main: an offscreen application with folder() as the program folder and scripted dialogs
// (no dialog waits for a hand), `prepare` (the files the benchmarks read), then the benchmarks.
inline int runWindowBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::setProgramFolder(folder().path());
    ScopedScriptedDialogs dialogs;
    if (prepare) prepare();
    runBenchmarksAndCloseWindows(argc, argv);
    return 0;
}

} // namespace bench
