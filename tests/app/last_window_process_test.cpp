// The program ends with its last window, whichever window that is and whichever of its closing
// controls the user clicks, and never while another window still shows: the suite runs as its main()
// runs it, as a child process (last_window_probe.cpp), and each case clicks as a user's hand does.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct ProbeRun {
    QStringList args;
    bool ended = false;
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;

    std::string name() const { return args.join(' ').toStdString(); }
};

// Runs the probe once for each of `argLists`, a few side by side, each in a process of its own that
// the probe forks once it is loaded (so that each case is spared the loading): each run's end, within
// a bound (a program that does not end is ended by the probe), and all it wrote.
std::vector<ProbeRun> runProbe(const std::vector<QStringList>& argLists) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // As many at once as ctest gives the program; run by hand, as many as the machine has cores.
    const int processors = qEnvironmentVariableIntValue("PELMORA_TEST_PROCESSORS");
    const int atOnce = processors > 0 ? processors : std::max(2, QThread::idealThreadCount());
    QStringList args{"--each", QString::number(atOnce)};
    for (const QStringList& caseArgs : argLists)
        args << caseArgs.join(' ');
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(PELMORA_LAST_WINDOW_PROBE, args);
    // The probe bounds each case; this bounds the probe, should it hang itself.
    const int rounds = static_cast<int>((argLists.size() + atOnce - 1) / atOnce);
    const bool probeEnded = probe.waitForStarted(30000) && probe.waitForFinished((rounds + 1) * 120000);
    if (!probeEnded) {
        probe.kill();
        probe.waitForFinished();
    }
    const QByteArray all = probe.readAllStandardOutput();
    const QString probeErr = QString::fromLocal8Bit(probe.readAllStandardError());
    std::vector<ProbeRun> runs(argLists.size());
    qsizetype at = 0;
    for (std::size_t i = 0; i < argLists.size(); ++i) {
        ProbeRun& run = runs[i];
        run.args = argLists[i];
        // "run <exit code> <crashed> <ended> <out bytes> <err bytes>", then what the case wrote.
        const qsizetype lineEnd = all.indexOf('\n', at);
        const QList<QByteArray> head = all.mid(at, lineEnd < 0 ? 0 : lineEnd - at).split(' ');
        if (lineEnd < 0 || head.size() != 6 || head[0] != "run") {
            run.err = "the probe gave no result for this case (it ended " +
                      QString(probe.exitStatus() == QProcess::NormalExit
                                  ? "with " + QString::number(probe.exitCode())
                                  : "by a crash") +
                      "): " + probeErr;
            continue;
        }
        const qsizetype outSize = head[4].toLongLong();
        const qsizetype errSize = head[5].toLongLong();
        at = lineEnd + 1;
        run.exitCode = head[1].toInt();
        run.status = head[2] == "0" ? QProcess::NormalExit : QProcess::CrashExit;
        run.ended = head[3] == "1";
        run.out = QString::fromLocal8Bit(all.mid(at, outSize));
        run.err = QString::fromLocal8Bit(all.mid(at + outSize, errSize));
        at += outSize + errSize;
    }
    return runs;
}

// The run ended on its own, normally, once its control had been clicked, and was never left waiting.
void expectEndedAfterTheClick(const ProbeRun& run) {
    SCOPED_TRACE(run.name());
    EXPECT_TRUE(run.ended) << "the program did not end\n" << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("clicked ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("event loop ended\n")) << run.out.toStdString();
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
}

// The run kept the program after its click, with `shown` still on the screen, and ended only when
// that window was closed in turn.
void expectStayedAfterTheClick(const ProbeRun& run, const QString& shown) {
    SCOPED_TRACE(run.name());
    EXPECT_TRUE(run.out.contains("still running with " + shown + " shown\n")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("the program was asked to end")) << run.out.toStdString();
    expectEndedAfterTheClick(run);
}

struct ClosingControl {
    QString window;
    QString control;
    bool wholeProgram = false;
};

// Every window the suite makes and each of its closing controls, as the probe finds them; the tool
// windows, which never keep the program by themselves, in `toolWindows`.
std::vector<ClosingControl> everyClosingControl(QStringList& toolWindows) {
    const std::vector<ProbeRun> listed = runProbe({{"--list"}});
    std::vector<ClosingControl> controls;
    const QString tool = QStringLiteral("not kept for itself: ");
    for (const QString& line : listed.front().out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ');
        if (line.startsWith(tool))
            toolWindows << line.mid(tool.size());
        else if (parts.size() == 3)
            controls.push_back({parts[0], parts[1], parts[2] == "program"});
    }
    return controls;
}

// The mail send window's Cancel ends the send it shows: the window goes with the send, and the mailer
// shows again in its place. Shown without a send, the window has nothing for it to end.
bool endsASendOnly(const ClosingControl& c) {
    return c.window == "frmPelmoraMaileSendForm" && c.control == "cmdClosePelmoraMailerSendForm";
}

class TheLastWindowShown : public testing::Test {
protected:
    static void SetUpTestSuite() {
        toolWindows_ = new QStringList;
        controls_ = new std::vector<ClosingControl>(everyClosingControl(*toolWindows_));
    }
    static void TearDownTestSuite() {
        delete controls_;
        controls_ = nullptr;
        delete toolWindows_;
        toolWindows_ = nullptr;
    }
    static inline std::vector<ClosingControl>* controls_ = nullptr;
    static inline QStringList* toolWindows_ = nullptr;
};

TEST_F(TheLastWindowShown, EveryWindowsClosingControlsAreFound) {
    // Forty-three windows: each with its close box, but for the settings windows and the quick data
    // window, tool windows of the analysis window that go with it; the analysis window's and the word
    // pad's menus and the standard buttons among the rest.
    int closeBoxes = 0;
    for (const ClosingControl& c : *controls_)
        closeBoxes += c.control == "close-box";
    EXPECT_EQ(closeBoxes + toolWindows_->size(), 43) << toolWindows_->join(", ").toStdString();
    EXPECT_TRUE(toolWindows_->contains("frmZZSettings1")) << toolWindows_->join(", ").toStdString();
    EXPECT_FALSE(toolWindows_->contains("frmZZSignalEvaluator")) << toolWindows_->join(", ").toStdString();
    const auto found = [](const char* window, const char* control) {
        return std::any_of(controls_->begin(), controls_->end(), [&](const ClosingControl& c) {
            return c.window == QLatin1String(window) && c.control == QLatin1String(control);
        });
    };
    for (const auto& [window, control] : {std::pair{"frmZZSignalEvaluator", "cmdCancelThisModule"},
                                          {"zzFrmFilter", "cmdCancelThisModule"},
                                          {"frmZZMainframe", "mExit"},
                                          {"frmZZMainframe", "mExitAllModules"},
                                          {"frmPelmoraWord", "mExitThisModule"},
                                          {"frmPelmoraMailer", "mCloseThisModule"},
                                          {"Form1", "cmdEndPLM"},
                                          {"frmPelmoraPortfolio", "cmdCloseAll"}})
        EXPECT_TRUE(found(window, control)) << window << ' ' << control;
}

// Each window the only one shown, each of its closing controls clicked: the program ends once the
// window's work has returned (a Cancel that only hides the window too).
TEST_F(TheLastWindowShown, EndsTheProgramWithEachOfItsClosingControls) {
    std::vector<QStringList> cases;
    for (const ClosingControl& c : *controls_)
        if (!endsASendOnly(c)) cases.push_back({c.window, c.control, "alone"});
    ASSERT_GT(cases.size(), 70u);
    for (const ProbeRun& run : runProbe(cases))
        expectEndedAfterTheClick(run);
}

// The same controls of a window's own (not Close All and its like) while another window shows: the
// program keeps that window, and ends when it is closed in turn.
TEST_F(TheLastWindowShown, KeepsTheProgramWhileAnotherWindowShows) {
    std::vector<QStringList> cases;
    for (const ClosingControl& c : *controls_)
        if (!c.wholeProgram && !endsASendOnly(c)) cases.push_back({c.window, c.control, "beside"});
    for (const ProbeRun& run : runProbe(cases))
        expectStayedAfterTheClick(run, run.args[0] == "Form1" ? "frmPelmoraCommander" : "Form1");
}

// The signal evaluator and the result filter, opened from the analysis window, outlive it (closed by
// its close box or File > "Exit this module"), and their Cancel, which only hides the result filter,
// then ends the program; while the analysis window shows, the same Cancel keeps it, and so does the
// launcher's "Quintaro", which unloads the launcher as it shows the analysis window.
TEST(TheSignalEvaluatorAndTheResultFilter, TheirCancelEndsTheProgramOnlyWhenTheyWereTheLastWindow) {
    const std::vector<ProbeRun> ending =
        runProbe({{"evaluator-cancel-after-the-analysis-window-close-box"},
                  {"evaluator-cancel-after-the-analysis-window-exit-this-module"},
                  {"filter-cancel-after-the-analysis-window-close-box"},
                  {"filter-cancel-after-the-analysis-window-exit-this-module"}});
    for (const ProbeRun& run : ending)
        expectEndedAfterTheClick(run);
    const std::vector<ProbeRun> staying = runProbe({{"evaluator-cancel-beside-the-analysis-window"},
                                                    {"filter-cancel-beside-the-analysis-window"},
                                                    {"quintaro"}});
    for (const ProbeRun& run : staying) {
        SCOPED_TRACE(run.name());
        EXPECT_TRUE(run.out.contains("still running with frmZZMainframe shown\n")) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains("the program was asked to end")) << run.out.toStdString();
        EXPECT_TRUE(run.ended && run.exitCode == 0 && run.out.endsWith("event loop ended\n"))
            << run.out.toStdString() << run.err.toStdString();
    }
}

} // namespace
