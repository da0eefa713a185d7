// Close All during each window's long operation ends the program: the suite runs as a child process
// (close_all_probe.cpp), and the test waits, within a bound, for it to end.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

const char* const kOperations[] = {
    "go-for-all-exit-all-modules",
    "go-for-all-close-all-in-another-window",
    "portfolio-log-save",
    "word-pad-save-waiting-for-another-writer",
    "market-viewer-save-settings-waiting-for-another-writer",
    "market-viewer-load-data",
    "conversion",
    "download",
    "evaluator-pool-export",
};

TEST(CloseAllDuringALongOperation, TheProgramEndsOnceTheOperationHasReturned) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The programs run side by side.
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const char* operation : kOperations) {
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment);
        program->start(PELMORA_CLOSE_ALL_PROBE, {operation});
        ASSERT_TRUE(program->waitForStarted(30000)) << operation;
        programs.push_back(std::move(program));
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(kOperations[i]);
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
        EXPECT_TRUE(out.contains("Close All came during the operation")) << out.toStdString();
        EXPECT_TRUE(out.contains("operation returned\nevent loop ended")) << out.toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    }
}

} // namespace
