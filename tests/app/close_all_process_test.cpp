// Every control that ends the last window, during each window's long operation, ends the program: the
// suite runs as a child process (close_all_probe.cpp), and the test waits, within a bound, for it to
// end. A window unloaded while its own message box is open outlives the box and goes after it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct Operation {
    const char* name;
    const char* control; // what the probe clicks or does during the operation
};

// Runs each of `operations` in a program of its own, side by side, and checks that each program
// ended on its own, normally, after the control came during the operation; `more` checks the
// rest of a program's output.
void expectEveryProgramEnds(const std::vector<Operation>& operations,
                            void (*more)(const QString& out) = nullptr) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const Operation& operation : operations) {
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment);
        program->start(PELMORA_CLOSE_ALL_PROBE, {operation.name});
        ASSERT_TRUE(program->waitForStarted(30000)) << operation.name;
        programs.push_back(std::move(program));
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(operations[i].name);
        QProcess& program = *programs[i];
        // A bound, not a pace: the program ends within a second or two when it ends at all.
        const bool ended = program.waitForFinished(120000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(ended) << "the program did not end\n" << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromLatin1(operations[i].control) + " came during the operation"))
            << out.toStdString();
        EXPECT_TRUE(out.contains("operation returned\n")) << out.toStdString();
        EXPECT_TRUE(out.endsWith("event loop ended\n")) << out.toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
        if (more) more(out);
    }
}

TEST(CloseAllDuringALongOperation, TheProgramEndsOnceTheOperationHasReturned) {
    expectEveryProgramEnds({
        {"go-for-all-exit-all-modules", "Exit all modules"},
        {"go-for-all-close-all-in-another-window", "Close All"},
        {"portfolio-log-save", "Close All"},
        {"word-pad-save-waiting-for-another-writer", "Close All"},
        {"market-viewer-save-settings-waiting-for-another-writer", "Close All"},
        {"market-viewer-load-data", "Close All"},
        {"conversion", "Close All"},
        {"download", "Close All"},
        {"evaluator-pool-export", "Close All"},
    });
}

// The window whose operation runs is the program's only one; its own control ends it, with real
// clicks (on its menu too): the window goes once the operation has returned, and the program with it.
TEST(TheLastWindowEndedDuringItsOperation, TheProgramEndsOnceTheOperationHasReturned) {
    expectEveryProgramEnds({
        {"go-for-all-exit-this-module", "Exit this module"},
        {"walk-forward-exit-this-module", "Exit this module"},
        {"download-bye-bye", "Bye Bye"},
        {"download-fundamentals-bye-bye", "Bye Bye"},
    });
}

// A window without a run guard is unloaded, with every other, while its own failure box is open (as
// the shut-down after a download unloads them): the box, its child, returns whole, the window goes
// after the work that showed the box has returned, and the program ends with its last window.
TEST(AWindowUnloadedWhileItsOwnBoxIsOpen, OutlivesTheBoxAndGoesAfterItsWork) {
    expectEveryProgramEnds(
        {
            {"word-pad-failure-box-while-every-window-is-unloaded", "Unload of every window"},
            {"portfolio-failure-box-while-every-window-is-unloaded", "Unload of every window"},
        },
        [](const QString& out) {
            EXPECT_FALSE(out.contains("the box is no child of its window")) << out.toStdString();
            EXPECT_TRUE(out.contains("the window outlived its box\n")) << out.toStdString();
            EXPECT_TRUE(out.contains("operation returned\nthe window was freed\nevent loop ended\n"))
                << out.toStdString();
        });
}

} // namespace
