/*
 * Tests the steps that run after a download: hanging up, the converter chain, starting a program
 * and shutting down. Each step is driven through fakes and handlers that append to one shared
 * trace. steps() keeps only the step lines of that trace, in order, so each test compares the
 * exact sequence of actions. The fixture switches every step off and creates an executable
 * tool.sh. confirm() has to run before a program can be started unattended, because it records the
 * choice in the shared session that each chain() reads.
 */
#include "launcher/after_download.h"
#include "launcher/download_run.h"
#include "launcher_logic_fixture.h"
#include "platform/dial_up.h"
#include "platform/system_power.h"
#include <QFile>
#include <QRegularExpression>

namespace {
// Records each tool call. cleanerAuto and renamerAuto decide whether the chain runs the cleaner,
// and whether it runs the renamer or closes it again ("close renamer").
class FakeTools : public DataToolChain {
public:
    explicit FakeTools(QStringList& trace) : trace_(trace) {}
    bool cleanerAuto = false;
    bool renamerAuto = false;
    void runConverter() override { trace_ << "converter"; }
    bool cleanerAutoStart() override { return cleanerAuto; }
    void runCleaner() override { trace_ << "cleaner"; }
    void openRenamer() override { trace_ << "open renamer"; }
    bool renamerAutoStart() override { return renamerAuto; }
    void runRenamer() override { trace_ << "rename"; }
    void cancelRenamer() override { trace_ << "close renamer"; }

private:
    QStringList& trace_;
};

class FakeDialUp : public platform::DialUp {
public:
    explicit FakeDialUp(QStringList& trace) : trace_(trace) {}
    // The name is traced inside quotes, so an empty name shows as "hang up ''". The result always
    // reports that no connection ended.
    platform::HangUpResult hangUp(const QString& name) override {
        trace_ << "hang up '" + name + "'";
        return {false, "no connection ended"};
    }

private:
    QStringList& trace_;
};

class FakePower : public platform::SystemPower {
public:
    explicit FakePower(QStringList& trace) : trace_(trace) {}
    bool countdownAnswer = true;
    // Traces the countdown length, for example "countdown 60". countdownAnswer decides whether the
    // countdown lets the shutdown go on.
    bool confirmWithCountdown(const QString&, int seconds) override {
        trace_ << "countdown " + QString::number(seconds);
        return countdownAnswer;
    }
    // The two trace texts let a test tell a forced shutdown from a plain one.
    bool shutDown(bool force) override {
        trace_ << (force ? "shut down forced" : "shut down");
        return true;
    }

private:
    QStringList& trace_;
};

class AfterDownloadTest : public LauncherLogicTest {
protected:
    AfterDownloadTest() {
        // These handlers take the place of the platform's start and open. Nothing is launched, and
        // each call reports success.
        platform::setStartProgramHandler([this](const QString& path, const QStringList& args) {
            trace << "start " + path + " [" + args.join(' ') + "]";
            return true;
        });
        platform::setOpenDocumentHandler([this](const QString& path) {
            trace << "open " + path;
            return true;
        });
        // Every step starts off, so each test switches on only the steps it checks.
        s.DisconnectFromInternetAfterDownloadOnOff = 0;
        s.ExecuteCopyFileFunctionAfterDownload = 0;
        s.AutoProgramStartOnOff = 0;
        s.AutoStartProgram = "Specify";
        s.AutoShutDownOnOff = 0;
        s.AskBeforShutDown = 0;
        s.ForceShutDown = 0;
        program = folder.file("tool.sh");
        writeAll(program, "#!/bin/sh\n");
        // Owner-execute permission makes tool.sh start as a program, where notes.txt in
        // OnlyAConfirmedProgramIsStarted is opened as a document.
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    }
    // The handlers capture this, so they are cleared before the fixture and its trace go away.
    ~AfterDownloadTest() override {
        platform::setStartProgramHandler({});
        platform::setOpenDocumentHandler({});
    }
    // Each call builds a new chain over the same settings, session and fakes, so a choice stored
    // by confirm() carries over.
    AfterDownload chain() { return AfterDownload(ctx, s, session, tools, dialUp, power); }
    // One failed and one completed symbol: enough for the chain to run.
    static DownloadRunResult updated() {
        DownloadRunResult r;
        r.symbols.push_back({"BAD", SymbolOutcome::Failed, "404", 0});
        r.symbols.push_back({"ABC", SymbolOutcome::Completed, {}, 3});
        return r;
    }
    // The steps the fakes saw, in order.
    QStringList steps() const {
        // The prefix filter drops the other lines in the trace, such as status messages.
        return trace.filter(
            QRegularExpression("^(converter|cleaner|open|rename|close|hang|start|countdown|shut)"));
    }
    // Chooses the program in the file dialog and confirms it.
    void confirm(const QString& path) {
        // The scripted file dialog returns path, and the confirmation question is then answered
        // Yes.
        script.answer(path).answer(MsgAnswer::Yes);
        ASSERT_TRUE(SelectAutoStartProgram(folder.path() + "/", s, session, ctx));
    }

    LauncherSettings& s = launcherSettings();
    AfterDownloadSession session;
    FakeTools tools{trace};
    FakeDialUp dialUp{trace};
    FakePower power{trace};
    QString program;
};

// With every switch on and both tools on auto, every step appears once, in the fixed order: hang
// up, converter, cleaner, renamer, program start, countdown, shutdown.
TEST_F(AfterDownloadTest, EveryStepRunsInItsOrder) {
    confirm(program);
    s.DisconnectFromInternetAfterDownloadOnOff = 1;
    s.ExecuteCopyFileFunctionAfterDownload = 1;
    s.AutoProgramStartOnOff = 1;
    s.AutoShutDownOnOff = 1;
    tools.cleanerAuto = true;
    tools.renamerAuto = true;
    EXPECT_TRUE(chain().run(updated()));
    EXPECT_EQ(steps(), (QStringList{"hang up ''", "converter", "cleaner", "open renamer", "rename",
                                    "start " + s.AutoStartProgram + " []", "countdown 60", "shut down"}));
    // The confirmed program is stored by its canonical path, which is also the path the start step
    // used.
    EXPECT_EQ(s.AutoStartProgram, QFileInfo(program).canonicalFilePath());
    // The confirmation showed the full path.
    EXPECT_TRUE(script.messages().last().endsWith(QFileInfo(program).canonicalFilePath()));
}

// The chain is skipped only when every ticked symbol failed. An empty run counts as one to follow
// up.
TEST_F(AfterDownloadTest, OnlyARunInWhichEverySymbolFailedSkipsTheChain) {
    s.DisconnectFromInternetAfterDownloadOnOff = 1;
    s.ExecuteCopyFileFunctionAfterDownload = 1;
    s.AutoShutDownOnOff = 1;
    using O = SymbolOutcome;
    const struct Case {
        const char* name;
        std::vector<SymbolOutcome> outcomes;
        bool runs;
    } cases[] = {
        {"every symbol up to date", {O::UpToDate, O::UpToDate}, true},
        {"out of use and up to date", {O::OutOfUse, O::UpToDate}, true},
        {"one failed, one up to date", {O::Failed, O::UpToDate}, true},
        {"one failed, one updated", {O::Failed, O::Completed}, true},
        {"no symbol ticked", {}, true},
        {"every symbol failed", {O::Failed, O::Failed}, false},
    };
    for (const Case& c : cases) {
        trace.clear();
        DownloadRunResult result;
        for (SymbolOutcome outcome : c.outcomes)
            result.symbols.push_back({"SYM", outcome, {}, 0});
        EXPECT_EQ(chain().run(result), c.runs) << c.name;
        if (c.runs) {
            // With the tools off auto, the renamer is opened and then closed instead of run.
            EXPECT_EQ(steps(), (QStringList{"hang up ''", "converter", "open renamer", "close renamer",
                                            "countdown 60", "shut down"}))
                << c.name;
        } else {
            EXPECT_EQ(steps(), QStringList()) << c.name;
            EXPECT_EQ(lastStatus(), "No Symbol Updated, After Download Steps Not Run");
        }
    }

    // A run that did not start leaves its own reason on the status line.
    trace.clear();
    // The reason is put on the status line first, and the skipped chain must not overwrite it.
    services.UM("No Address Set For Server I");
    DownloadRunResult notStarted;
    notStarted.notStarted = "No Address Set For Server I";
    EXPECT_FALSE(chain().run(notStarted));
    EXPECT_EQ(steps(), QStringList());
    EXPECT_EQ(lastStatus(), "No Address Set For Server I");
}

TEST_F(AfterDownloadTest, NothingRunsWhenEverySwitchIsOff) {
    s.ExecuteCopyFileFunctionAfterDownload = 0;
    s.AutoShutDownOnOff = 0;
    // run() returns false here although a symbol was updated, because no step is switched on.
    EXPECT_FALSE(chain().run(updated()));
    EXPECT_EQ(steps(), QStringList());
}

TEST_F(AfterDownloadTest, ConverterChainFollowsTheToolsOwnSwitches) {
    // The argument is the on/off switch: 1 runs the converter and then the renamer, as the tools'
    // own switches allow, and 0 runs nothing.
    chain().RunConverterChainAfterDownload(1);
    EXPECT_EQ(steps(), (QStringList{"converter", "open renamer", "close renamer"}));
    trace.clear();
    tools.cleanerAuto = true;
    chain().RunConverterChainAfterDownload(1);
    EXPECT_EQ(steps(), (QStringList{"converter", "cleaner", "open renamer", "close renamer"}));
    trace.clear();
    chain().RunConverterChainAfterDownload(0);
    EXPECT_EQ(steps(), QStringList());
}

TEST_F(AfterDownloadTest, OnlyAConfirmedProgramIsStarted) {
    // "Specify" and a switched-off start do nothing.
    EXPECT_FALSE(chain().StartAutoProgram(1, "Specify"));
    EXPECT_FALSE(chain().StartAutoProgram(0, program));
    // A path a setting profile brought in is never started unattended.
    EXPECT_FALSE(chain().StartAutoProgram(1, program));
    EXPECT_TRUE(lastStatus().startsWith("Auto Start Program Not Confirmed, Not Started."));
    EXPECT_EQ(steps(), QStringList());
    // Cancelling the file dialog or answering No keeps the previous choice.
    script.cancel();
    EXPECT_FALSE(SelectAutoStartProgram(folder.path() + "/", s, session, ctx));
    script.answer(program).answer(MsgAnswer::No);
    EXPECT_FALSE(SelectAutoStartProgram(folder.path() + "/", s, session, ctx));
    EXPECT_EQ(s.AutoStartProgram, "Specify");
    EXPECT_EQ(lastStatus(), "No Program For Auto Start Selected");
    // Confirmed: started as a program with no arguments; a document is opened instead.
    confirm(program);
    EXPECT_TRUE(chain().StartAutoProgram(1, s.AutoStartProgram));
    const QString document = folder.file("notes.txt");
    writeAll(document, "x");
    confirm(document);
    EXPECT_TRUE(chain().StartAutoProgram(1, s.AutoStartProgram));
    EXPECT_EQ(steps(), (QStringList{"start " + QFileInfo(program).canonicalFilePath() + " []",
                                    "open " + QFileInfo(document).canonicalFilePath()}));
}

// Asking on shows a Yes/No question and skips the countdown. Asking off runs a 60-second countdown
// instead. The shutdown is forced only when both the force setting and session.forceShutDownChosen
// are set, as in the last case.
TEST_F(AfterDownloadTest, ShutDownAsksAndForcesOnlyByTheUsersOwnChoice) {
    struct Case {
        int16_t ask;
        int16_t force;
        bool forceChosen;
        std::optional<MsgAnswer> answer; // the question's answer (ask on)
        bool countdownGoesOn;            // the countdown runs out (ask off)
        QStringList steps;
    };
    const Case cases[] = {
        {1, 0, false, MsgAnswer::No, true, {}},
        {1, 0, false, MsgAnswer::Yes, true, {"shut down"}},
        {0, 0, false, std::nullopt, false, {"countdown 60"}},
        {0, 0, false, std::nullopt, true, {"countdown 60", "shut down"}},
        {0, 1, false, std::nullopt, true, {"countdown 60", "shut down"}},
        {0, 1, true, std::nullopt, true, {"countdown 60", "shut down forced"}},
    };
    for (const Case& c : cases) {
        trace.clear();
        script.clear();
        if (c.answer) script.answer(*c.answer);
        power.countdownAnswer = c.countdownGoesOn;
        session.forceShutDownChosen = c.forceChosen;
        const bool requested = chain().ShutDownWindows(1, c.ask, c.force);
        EXPECT_EQ(steps(), c.steps) << c.ask << c.force << c.forceChosen;
        // The return value is true only when the trace ends in a shutdown request.
        EXPECT_EQ(requested, !c.steps.isEmpty() && c.steps.last().startsWith("shut"));
        if (c.ask == 1) {
            EXPECT_EQ(script.messages(), QStringList{"Do you want to shutdown windows now?"});
        }
    }
    trace.clear();
    // A first argument of 0 switches the shutdown off, whatever the ask and force values are.
    EXPECT_FALSE(chain().ShutDownWindows(0, 1, 1));
    EXPECT_EQ(steps(), QStringList());
}

TEST_F(AfterDownloadTest, HangUpOnThisSystemEndsNothingAndSaysSo) {
    platform::SystemDialUp system;
    // The system dial-up, used with no connection named, ends nothing and gives the status message
    // below.
    AfterDownload(ctx, s, session, tools, system, power).HangupMC(1);
    EXPECT_EQ(lastStatus(), "Hang Up: No Dial-Up Connection Named, No Connection Ended");
    trace.clear();
    chain().HangupMC(0);
    EXPECT_EQ(steps(), QStringList());
}

} // namespace
