/*
 * Runs the launcher's start-up sequence against the shared logic fixture with the fixed date
 * kToday, and checks the fixture's trace. That trace holds window steps, "CC:" calculation log
 * lines and "UM:" status lines, and the tests locate entries in it with indexOf and count. A first
 * start is one without FirstStartLog.txt, so tests that want a later start write that file first.
 * Message boxes are answered by the script. The tests cover step order, the files a first start
 * creates, the wizard question, the auto-load profile and the automatic download.
 */
#include "launcher/launcher_profile.h"
#include "launcher/launcher_startup.h"
#include "launcher_logic_fixture.h"
#include <gtest/gtest.h>

namespace {

const vb::DateSerial kToday = vb::dateSerial(2024, 5, 9);
const QString kQuestion = "Do You Want To Execute The Quick Setup Wizard ? (Recommended)";

class LauncherStartupTest : public LauncherLogicTest {
protected:
    // Each call builds a fresh LauncherStartup on the shared settings and state, so a second run
    // in one test sees what the first run left behind.
    void runStartUp() { LauncherStartup(ctx, launcherSettings(), launcherState()).run(kToday); }
    // A profile of the defaults with some settings changed, named by the auto-load file.
    void autoLoadProfile(const std::function<void(LauncherSettings&)>& change) {
        LauncherSettings s;
        s.setDefaults(kToday);
        change(s);
        ASSERT_TRUE(writeLauncherProfile(file("Mine.csv"), s));
        writeAll(file("AutoLoadProfilePLM.csv"), file("Mine.csv").toLatin1() + "\r\n");
    }
    // Message-box calls become "question" for the wizard question and "start-up message" for any
    // other, which lets a check compare both which boxes appeared and their order.
    QStringList messageBoxKinds() const {
        QStringList texts;
        for (const auto& call : script.calls())
            if (call.kind == "message") texts << (call.text == kQuestion ? "question" : "start-up message");
        return texts;
    }
};

TEST_F(LauncherStartupTest, LogsItsNumberedStepsWithoutAnEighthBetweenShowingAndUnloadingTheLog) {
    runStartUp();
    QStringList numbered;
    for (const QString& line : ccMessages())
        if (line.startsWith("Pelmora Load")) numbered << line;
    EXPECT_EQ(numbered, QStringList({"Pelmora Load calculation 1 ...", "Pelmora Load calculation 2 ...",
                                     "Pelmora Load calculation 3 ...", "Pelmora Load calculation 4 ...",
                                     "Pelmora Load calculation 5 ...", "Pelmora Load calculation 6 ...",
                                     "Pelmora Load calculation 7 ...", "Pelmora Load calculation 9 ...",
                                     "Pelmora Load calculation 10 ...", "Pelmora Load calculation 11 ..."}));
    EXPECT_EQ(trace.first(), "show frmCC");
    EXPECT_EQ(trace.last(), "unload frmCC");
    EXPECT_TRUE(launcherState().startUpDone);
}

TEST_F(LauncherStartupTest, FirstStartRunsItsStepsInOrderWithTheServicesLinesBetween) {
    // No declines the wizard, so the run goes on through every step.
    script.answer(MsgAnswer::No);
    runStartUp();
    const QString missing = "CC: Error. File does not exist. File name : ";
    const QStringList order = {
        "show frmCC", "CC: Pelmora Load calculation 1 ...", "CC: Pelmora Load calculation 2 ...",
        missing + firstStartMarkerPath(), "CC: Creating file : " + firstStartMarkerPath() + " ...",
        "CC: Pelmora Load calculation 3 ...", "UM: System Start Up ...", "CC: Pelmora Load calculation 4 ...",
        "apply", "CC: Pelmora Load calculation 5 ...", missing + autoLoadProfilePath(),
        "CC: Creating file : " + autoLoadProfilePath() + " ...", "profile box Select Auto Load Profile",
        "start-up controls", "CC: Pelmora Load calculation 6 ...", "UM: Reading Symbol List ...",
        // "Specify" names no list file: none is looked for.
        "UM: Reading Symbol List File Name FAILED, File Or Path Does Not Exist. Create "
        "And/Or Enter Correct File Name To Load - System Ready",
        "list shown", "CC: Pelmora Load calculation 7 ...", missing + quickUpdateListPath(),
        "CC: Creating file : " + quickUpdateListPath() + " ...", "CC: Pelmora Load calculation 9 ...",
        "CC: Pelmora Load calculation 10 ...", "CC: Pelmora Load calculation 11 ...", "unload frmCC"};
    // Each step must be found later than the one before it; starting from -1 lets the first step
    // be at any position.
    int previous = -1;
    for (const QString& step : order) {
        const int at = indexOf(step);
        EXPECT_GT(at, previous) << step.toStdString();
        previous = at;
    }
    EXPECT_EQ(cc.calendar(), 0);
}

TEST_F(LauncherStartupTest, FirstStartCreatesItsFilesAndAsksTheWizardQuestionOnce) {
    script.answer(MsgAnswer::No);
    runStartUp();
    // The about box flashes at every start; No shows it once more, modally.
    EXPECT_EQ(aboutBoxes.shown, QStringList{"Form4"});
    EXPECT_EQ(aboutVersionTexts().VersionNumberString, "Version number: 1.0.0.0.");
    EXPECT_EQ(aboutVersionTexts().VersionDateString, "Last change: 12. December 2026");
    EXPECT_TRUE(QFileInfo::exists(file("FirstStartLog.txt")));
    EXPECT_EQ(readAll(file("FirstStartLog.txt")), "");
    // The new auto-load file names no profile, only the placeholder text, which also becomes the
    // profile text.
    EXPECT_EQ(readAll(file("AutoLoadProfilePLM.csv")), "Select Auto Load Profile\r\n");
    EXPECT_EQ(readAll(file("QuickLastSuccesfullDLCheckList.txt")), "QSymbole,QLastUpdate\r\n");
    EXPECT_EQ(launcherState().settingProfileText, "Select Auto Load Profile");
    EXPECT_EQ(messageBoxKinds(), QStringList({"question", "start-up message"}));
    const auto& question = dialogAt(script, 0);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(count("CC: Creating file : " + firstStartMarkerPath() + " ..."), 1);
    // Defaults are in force: "Specify" names no list, which is reported, and the list stays empty.
    EXPECT_EQ(launcherSettings().BeepOnOff, 1);
    EXPECT_EQ(launcherSettings().EndDay, 8);
    EXPECT_TRUE(launcherState().symbols.empty());
    EXPECT_TRUE(
        statuses().contains("Reading Symbol List File Name FAILED, File Or Path Does Not Exist. Create "
                            "And/Or Enter Correct File Name To Load - System Ready"));

    // The next start asks nothing and leaves the files it finds alone.
    writeAll(file("QuickLastSuccesfullDLCheckList.txt"), "QSymbole,QLastUpdate\r\nMSFT,20240508\r\n");
    // Clearing the script and the trace makes the second run's boxes and log lines countable on
    // their own.
    script.clear();
    trace.clear();
    runStartUp();
    EXPECT_EQ(messageBoxKinds(), QStringList{"start-up message"});
    EXPECT_EQ(readAll(file("QuickLastSuccesfullDLCheckList.txt")),
              "QSymbole,QLastUpdate\r\nMSFT,20240508\r\n");
    EXPECT_EQ(readAll(file("AutoLoadProfilePLM.csv")), "Select Auto Load Profile\r\n");
    EXPECT_EQ(count("CC: Creating file : " + firstStartMarkerPath() + " ..."), 0);
    EXPECT_EQ(count("CC: Error. File does not exist. File name : " + firstStartMarkerPath()), 0);
    EXPECT_EQ(aboutBoxes.shown, QStringList{"Form4"});
}

TEST_F(LauncherStartupTest, MissingQuickUpdateListIsRecreatedWithOnlyItsHeader) {
    // With the marker present this is a later start: the missing quick-update list is recreated
    // with only its header, and no question is asked.
    writeAll(file("FirstStartLog.txt"), "");
    runStartUp();
    EXPECT_EQ(readAll(file("QuickLastSuccesfullDLCheckList.txt")), "QSymbole,QLastUpdate\r\n");
    EXPECT_EQ(messageBoxKinds(), QStringList{"start-up message"});
}

TEST_F(LauncherStartupTest, AutoLoadProfileReplacesTheDefaultsAndItsListIsLoadedAllTicked) {
    writeAll(file("FirstStartLog.txt"), "");
    writeAll(file("Symbols.csv"), "msft\r\nibm,ko\r\n");
    autoLoadProfile([this](LauncherSettings& s) {
        s.SymboleListFileName = file("Symbols.csv");
        s.InfoMsgBoxAtStartUpOnOff = 0;
        s.ErrorBeepOnOff = 1;
    });
    // The profile's value of 1 must overwrite this 0 for the check below to pass.
    launcherSettings().ErrorBeepOnOff = 0;

    runStartUp();

    EXPECT_EQ(launcherSettings().ErrorBeepOnOff, 1);
    EXPECT_EQ(launcherState().settingProfileText, file("Mine.csv"));
    // The list file's names are split on line ends and commas, upper-cased, and all ticked.
    EXPECT_EQ(launcherState().symbols.tickedSymbols(), QStringList({"MSFT", "IBM", "KO"}));
    EXPECT_TRUE(messageBoxKinds().isEmpty()); // start-up message switched off
    EXPECT_EQ(count("UM: Settings Loaded - System Ready"), 1);
    EXPECT_EQ(count("apply"), 2); // after the defaults and after the profile
}

TEST_F(LauncherStartupTest, AutoLoadFileNamingAMissingProfileKeepsTheDefaults) {
    writeAll(file("FirstStartLog.txt"), "");
    // The named profile does not exist, so the defaults stay and are applied only once, but the
    // profile text still shows the named file.
    writeAll(file("AutoLoadProfilePLM.csv"), file("Gone.csv").toLatin1() + "\r\n");
    launcherSettings().BeepOnOff = 0;
    runStartUp();
    EXPECT_EQ(launcherSettings().BeepOnOff, 1);
    EXPECT_EQ(launcherState().settingProfileText, file("Gone.csv"));
    EXPECT_EQ(count("apply"), 1);
}

TEST_F(LauncherStartupTest, AutomaticDownloadShowsTheLauncherBeforeTheLastLogLine) {
    writeAll(file("FirstStartLog.txt"), "");
    autoLoadProfile([](LauncherSettings& s) { s.AutoStartDownloadAfterProgramStart = 1; });
    runStartUp();
    // With AutoStartDownloadAfterProgramStart at 1, the launcher is shown and the download starts
    // right between log steps 10 and 11. With 0, neither happens.
    const int ten = indexOf("CC: Pelmora Load calculation 10 ...");
    EXPECT_EQ(indexOf("show launcher"), ten + 1);
    EXPECT_EQ(indexOf("download"), ten + 2);
    EXPECT_EQ(indexOf("CC: Pelmora Load calculation 11 ..."), ten + 3);

    trace.clear();
    autoLoadProfile([](LauncherSettings& s) { s.AutoStartDownloadAfterProgramStart = 0; });
    runStartUp();
    EXPECT_EQ(count("show launcher"), 0);
    EXPECT_EQ(count("download"), 0);
}

TEST_F(LauncherStartupTest, StartUpMessageFollowsItsSwitch) {
    LauncherSettings s;
    s.InfoMsgBoxAtStartUpOnOff = 0;
    // showStartUpMessage shows one OkOnly box with startUpMessageText only when
    // InfoMsgBoxAtStartUpOnOff is 1.
    showStartUpMessage(s);
    EXPECT_TRUE(script.calls().empty());
    s.InfoMsgBoxAtStartUpOnOff = 1;
    showStartUpMessage(s);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(dialogAt(script, 0).buttons, MsgButtons::OkOnly);
    EXPECT_EQ(dialogAt(script, 0).text, startUpMessageText());
    EXPECT_TRUE(startUpMessageText().startsWith("Please send all comments, suggestions etc. to "));
    EXPECT_TRUE(
        startUpMessageText().contains(". Let us know how the settup, the modules etc. are working. Send "
                                      "text and/or screen shots from error messages. check "));
    EXPECT_TRUE(startUpMessageText().contains(
        "and download newer versions. \n\nFor your information, date format is : YYYYMMDD.\n\nFor help "
        "topics "
        "search the installation folder of Pelmora and look for the help folder. All firewalls"));
}

} // namespace
