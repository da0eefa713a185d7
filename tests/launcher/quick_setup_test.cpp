/*
 * Drives the first-start quick setup against a scratch program folder and checks what it leaves
 * behind. Each test builds a QuickSetup or a LauncherStartup over the fixture's context, settings
 * and state. It queues the answers that the scripted message boxes and folder picker will give,
 * runs the setup, then reads the files and settings back. Because the fixture resets settings and
 * state and creates the Data folder the picker returns, each test starts from one known layout.
 * One test opens each module's own loader to prove the written profiles are the ones those modules
 * read.
 */
#include "analysis/profile/profile_load_commands.h"
#include "common/sequential_input.h"
#include "launcher/demo_price_data.h"
#include "launcher/launcher_profile.h"
#include "launcher/launcher_startup.h"
#include "launcher/price_file.h"
#include "launcher/quick_setup.h"
#include "launcher_logic_fixture.h"
#include "platform/files.h"
#include "tools/converter/converter_engine.h"
#include "viewers/editor/price_file_editor.h"
#include "viewers/market_viewer/market_viewer.h"
#include "viewers/portfolio/portfolio_journal.h"
#include "viewers/quick_chart/quick_chart.h"
#include <QDir>
#include <QFileInfo>

namespace {

// A fixed day keeps the default settings and the demo price series the same on every run; the demo
// series ends on the day before it.
const vb::DateSerial kToday = vb::dateSerial(2024, 5, 9);
// The wizard's last message starts with this text, so tests can tell a completed setup from any
// other message by its prefix.
const QString kCompleted = "Click The 'Download' Button To Download Data with the Pelmora Module or use any "
                           "other Module for your purpose ...";
// The wizard's last message names the main data folder it set up.
QString completedIn(const QString& folder) {
    // Two CR LF pairs leave an empty line between the text and the folder line.
    return kCompleted + "\r\n\r\nMain Data Folder : " + folder;
}

// Fixture for setup tests, built on the launcher fixture that supplies ctx, script, trace,
// aboutBoxes and the scratch folder.
class QuickSetupTest : public LauncherLogicTest {
protected:
    // Reset both settings and state, so nothing from an earlier test decides whether the wizard
    // runs or what it writes.
    QuickSetupTest() {
        launcherSettings().setDefaults(kToday);
        launcherState() = LauncherState{};
        // The picker only returns this path, so it must already exist; the cancel test relies on
        // it being the only subfolder.
        QDir().mkpath(dataFolder());
    }
    // The main data folder the user picks, as the folder picker gives it.
    QString dataFolder() const { return file("Data") + "/"; }
    // Each call makes a new QuickSetup over the same settings and state, so a second call in one
    // test sees what the first one changed.
    QuickSetup setup() { return QuickSetup(ctx, launcherSettings(), launcherState()); }
    QStringList lines(const QString& path) const {
        QStringList l;
        // Read through the platform reader with its list limit, the same reader the modules use.
        platform::readLines(path, l, platform::kListFileLimit);
        return l;
    }
    // Only files, sorted by name: subfolders are left out of every count taken with this.
    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    QStringList programFolderFiles() const { return filesIn(folder.path()); }
};

// The full wizard on an empty folder: folders, demo symbols and prices, every module's profile,
// and the final message.
TEST_F(QuickSetupTest, WizardOnAFreshFolderSetsUpFoldersDemoDataAndEveryModulesFiles) {
    // The folder picker gets this answer; without it the choice counts as cancelled.
    script.answer(dataFolder());
    ASSERT_TRUE(setup().RunQuickSetupWizard(kToday));
    const QString F = dataFolder();

    EXPECT_EQ(aboutBoxes.shown, QStringList{"Form4"}); // the disclaimer comes first
    // Each of the five subfolders must exist as a directory; the subfolder name is printed on
    // failure.
    for (const char* sub :
         {"OriginalDownLoadData", "ModifedDownLoadData", "HistoricData", "ConverterOutputData", "Portfolios"})
        EXPECT_TRUE(QFileInfo(F + sub).isDir()) << sub;

    const QStringList symbols = lines(F + "DemoSymbole.csv");
    ASSERT_EQ(symbols.size(), 32);
    EXPECT_EQ(symbols.first(), "^GSPC");
    EXPECT_EQ(symbols.last(), "^XSF");
    // The ticked symbols in the state must be exactly the demo list, not just the same count.
    EXPECT_EQ(launcherState().symbols.tickedSymbols(), demoSymbols());
    // One price file per demo symbol, 32 in all.
    EXPECT_EQ(filesIn(F + "HistoricData").size(), 32);
    EXPECT_EQ(launcherState().quickSetupPath, F);
    EXPECT_TRUE(
        trace.contains("UM: Quick Setup Completed - Save or Change Settings for Pelmora and Converter - "
                       "Main Data Folder : " +
                       F));

    // Each folder setting points into the picked folder and ends in a slash, so file names can be
    // appended directly.
    const LauncherSettings& s = launcherSettings();
    EXPECT_EQ(s.SymboleListFileName, F + "DemoSymbole.csv");
    EXPECT_EQ(s.OriginalDownLoadPath, F + "OriginalDownLoadData/");
    EXPECT_EQ(s.ModifedOriginalDownloadPath, F + "ModifedDownLoadData/");
    EXPECT_EQ(s.HistoricDataFolder, F + "HistoricData/");

    // The launcher's demo profile: the 54 pairs, the defaults with the four folder settings.
    LauncherSettings expected;
    // Start from the defaults and copy in only the four folders, so any other setting the wizard
    // changed shows up as a mismatch.
    expected.setDefaults(kToday);
    expected.SymboleListFileName = s.SymboleListFileName;
    expected.OriginalDownLoadPath = s.OriginalDownLoadPath;
    expected.ModifedOriginalDownloadPath = s.ModifedOriginalDownloadPath;
    expected.HistoricDataFolder = s.HistoricDataFolder;
    EXPECT_EQ(lines(demoLauncherProfilePath()), launcherProfileLines(expected));
    // The auto-load file's last entry names the demo profile, so the next start loads it.
    EXPECT_EQ(lastItemOfFile(autoLoadProfilePath()), demoLauncherProfilePath());
    EXPECT_EQ(launcherState().settingProfileText, demoLauncherProfilePath());

    // The converter reads the historic folder and writes to the converter output folder, as key
    // and value lines.
    EXPECT_EQ(lines(demoConverterProfilePath()),
              QStringList({"InputDataFolderCON", F + "HistoricData/", "OutputDataFolder",
                           F + "ConverterOutputData/"}));
    EXPECT_EQ(lines(demoMarketViewerProfilePath()),
              QStringList({"PelmoraMarketViewerHistoricDataFolder", F + "HistoricData/"}));
    EXPECT_EQ(lines(file("PelmoraEditorSettings.txt")), QStringList{F + "HistoricData/"});
    EXPECT_EQ(lines(demoAnalysisProfilePath()), QStringList({"HistoricDataFolderVSQT", F + "HistoricData/"}));
    EXPECT_EQ(lines(file("PelmoraPortfolioSettings.txt")),
              QStringList({"PortfoliosSavingPath", F + "Portfolios/"}));
    EXPECT_EQ(script.messages().last(), completedIn(F));
}

// The folders are checked as each module's own loader reads them, not only as the wizard wrote
// them.
TEST_F(QuickSetupTest, EveryModuleReadsTheFolderTheWizardWroteForIt) {
    script.answer(dataFolder());
    ASSERT_TRUE(setup().RunQuickSetupWizard(kToday));
    const QString historic = dataFolder() + "HistoricData/";

    QuickChart chart;
    chart.StartUp();
    EXPECT_EQ(chart.folder, historic);

    PriceFileEditor editor;
    editor.load();
    EXPECT_EQ(editor.EditorDataFolder, historic);

    MarketViewer viewer;
    viewer.LoadMarketViewerAutoLoadProfile();
    EXPECT_EQ(viewer.settings.historicDataFolder, historic);

    ConverterSettings converter;
    // The engine works on the fixture's cc and services, so it reads the same program folder the
    // wizard wrote into.
    ConverterEngine engine(converter, cc, services);
    engine.LoadConverterAutoLoadProfile();
    EXPECT_EQ(converter.InputDataFolderCON, historic);
    EXPECT_EQ(converter.OutputDataFolder, dataFolder() + "ConverterOutputData/");

    portfolio::PortfolioJournal journal;
    journal.ApplyPortfolioSettings(file("PelmoraPortfolioSettings.txt"));
    EXPECT_EQ(journal.txtPortfoliosSavingPath.text, dataFolder() + "Portfolios/");

    // The analysis module: its auto-load file names the demo profile, which holds the folder.
    const QString analysisProfile = lastItemOfFile(autoLoadProfileFilePath());
    EXPECT_EQ(analysisProfile, demoAnalysisProfilePath());
    QString folderVSQT;
    cc.ReadSettingsFromFile("HistoricDataFolderVSQT", folderVSQT, analysisProfile);
    EXPECT_EQ(folderVSQT, historic);

    // The launcher's next start loads its demo profile.
    LauncherSettings next;
    next.setDefaults(kToday);
    // LoadAutoLoadProfile returns the path of the profile it loaded, which must be the demo one.
    EXPECT_EQ(LoadAutoLoadProfile(next, ctx, kToday), demoLauncherProfilePath());
    EXPECT_EQ(next.HistoricDataFolder, historic);
}

// SetUpQuickSetupFolder alone returns the chosen folder, or an empty string when none was chosen.
TEST_F(QuickSetupTest, DemoPriceFilesAreValidDailyFilesOldestFirst) {
    script.answer(dataFolder());
    ASSERT_FALSE(setup().SetUpQuickSetupFolder(kToday).isEmpty());
    const QStringList days = lines(dataFolder() + "HistoricData/MSFT.csv");
    // 750 daily rows.
    ASSERT_EQ(days.size(), 750);
    int previous = 0;
    for (const QString& line : days) {
        // Nine comma fields: symbol, the letter D, a yyyymmdd date, open, high, low, close, volume
        // and one more that is not checked here.
        const QStringList f = line.split(',');
        ASSERT_EQ(f.size(), 9) << line.toStdString();
        EXPECT_EQ(f[0], "MSFT");
        EXPECT_EQ(f[1], "D");
        PriceDay day;
        day.date = f[2].toInt();
        day.open = vb::val(f[3]);
        day.high = vb::val(f[4]);
        day.low = vb::val(f[5]);
        day.close = vb::val(f[6]);
        day.volume = vb::val(f[7]);
        QString why;
        ASSERT_TRUE(checkPriceDay(day, why)) << line.toStdString() << " " << why.toStdString();
        EXPECT_GT(day.date, previous);
        EXPECT_GE(day.high, std::max(day.open, day.close));
        EXPECT_LE(day.low, std::min(day.open, day.close));
        EXPECT_GT(day.low, 0);
        // Split the yyyymmdd number; for example, 20240508 gives 2024, 5 and 8.
        const int wd = vb::weekday(vb::dateSerial(day.date / 10000, day.date / 100 % 100, day.date % 100));
        // The test treats weekday numbers 1 and 7 as the weekend, and no demo day may fall on
        // either.
        EXPECT_TRUE(wd != 1 && wd != 7) << day.date;
        previous = day.date;
    }
    EXPECT_EQ(previous, 20240508); // yesterday was a weekday
    // The same symbol gives the same series at every run; another symbol another one.
    EXPECT_EQ(demoPriceLines("MSFT", kToday - 1, 750), days);
    // "IBM," is four characters and "MSFT," five, so both cuts drop the symbol and compare the
    // rest of the first line.
    EXPECT_NE(demoPriceLines("IBM", kToday - 1, 750).first().mid(4), days.first().mid(5));
}

TEST_F(QuickSetupTest, SelectPathOnAFolderWithHistoryKeepsTheUsersFiles) {
    const QString historic = dataFolder() + "HistoricData/";
    QDir().mkpath(historic);
    // MSFT is a demo symbol and OWN is not; both files must come out byte for byte unchanged.
    writeAll(historic + "MSFT.csv", "MSFT,D,20240102, 1, 2, 1, 2, 100,0\r\n");
    writeAll(historic + "OWN.csv", "OWN,D,20240102, 1, 2, 1, 2, 100,0\r\n");
    // An old symbol list is replaced by the full demo list, unlike the price files, which are
    // kept.
    writeAll(dataFolder() + "DemoSymbole.csv", "OLD\r\n");

    script.answer(dataFolder());
    EXPECT_EQ(setup().SetUpQuickSetupFolder(kToday), dataFolder());
    EXPECT_EQ(readAll(historic + "MSFT.csv"), "MSFT,D,20240102, 1, 2, 1, 2, 100,0\r\n");
    EXPECT_EQ(readAll(historic + "OWN.csv"), "OWN,D,20240102, 1, 2, 1, 2, 100,0\r\n");
    EXPECT_EQ(filesIn(historic).size(), 33); // the 31 other demo files joined them
    EXPECT_EQ(lines(dataFolder() + "DemoSymbole.csv").size(), 32);
    // "Select Path" alone writes no profile.
    EXPECT_FALSE(QFileInfo::exists(demoLauncherProfilePath()));
    EXPECT_FALSE(QFileInfo::exists(autoLoadProfilePath()));
}

TEST_F(QuickSetupTest, CancelledFolderChoiceWritesNothingAndCreatesNoFolder) {
    const QStringList before = programFolderFiles();
    // A setting that a cancelled choice must leave untouched.
    launcherSettings().HistoricDataFolder = "/kept/";
    // No picker answer is queued, so the choice is cancelled and the returned folder is empty.
    EXPECT_TRUE(setup().SetUpQuickSetupFolder(kToday).isEmpty());
    EXPECT_EQ(launcherSettings().HistoricDataFolder, "/kept/");
    // A cancelled choice leaves quickSetupPath at "Set", not at a folder path.
    EXPECT_EQ(launcherState().quickSetupPath, "Set");

    // An empty script leaves the wizard's folder choice unanswered too.
    script.clear();
    EXPECT_TRUE(setup().RunQuickSetupWizard(kToday)); // the start-up goes on
    EXPECT_EQ(programFolderFiles(), before);
    // Only the Data folder from the fixture constructor exists; no subfolder was made.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Data"});
    EXPECT_TRUE(filesIn(dataFolder()).isEmpty());
    EXPECT_EQ(lastStatus(), "Quick Setup Cancelled - No Folder Selected, Nothing Written");
    for (const QString& message : script.messages())
        EXPECT_FALSE(message.startsWith(kCompleted));
}

TEST_F(QuickSetupTest, DeclinedTermsEndTheProgramBeforeAnythingIsWritten) {
    // A click on Command1 in the about box declines the terms.
    aboutBoxes.clicks.push_back("Command1");
    script.answer(dataFolder());
    EXPECT_FALSE(setup().RunQuickSetupWizard(kToday));
    EXPECT_EQ(aboutBoxes.programEnds, 1);
    EXPECT_TRUE(filesIn(dataFolder()).isEmpty());
    EXPECT_TRUE(programFolderFiles().isEmpty());
    bool folderAsked = false;
    // Each scripted call records its kind; no "folder" call means the picker never opened.
    for (const auto& call : script.calls())
        folderAsked = folderAsked || call.kind == "folder";
    EXPECT_FALSE(folderAsked);
}

TEST_F(QuickSetupTest, FirstStartYesRunsTheWizardAndTheStartUpLoadsItsDemoProfile) {
    // Answer Yes to the first-start question, then give the folder to the picker.
    script.answer(MsgAnswer::Yes).answer(dataFolder());
    LauncherStartup(ctx, launcherSettings(), launcherState()).run(kToday);
    EXPECT_TRUE(QFileInfo::exists(file("FirstStartLog.txt")));
    EXPECT_EQ(launcherState().settingProfileText, demoLauncherProfilePath());
    EXPECT_EQ(launcherSettings().HistoricDataFolder, dataFolder() + "HistoricData/");
    EXPECT_EQ(launcherState().symbols.count(), 32);
    EXPECT_TRUE(script.messages().contains(completedIn(dataFolder())));
    // The start-up ends with the same step whether the wizard ran or not.
    EXPECT_EQ(trace.last(), "unload frmCC");
}

TEST_F(QuickSetupTest, FirstStartNoDeclinedInTheAboutBoxEndsTheStartUp) {
    // No skips the wizard; the declined about box then ends the program.
    script.answer(MsgAnswer::No);
    aboutBoxes.clicks.push_back("Command1");
    LauncherStartup(ctx, launcherSettings(), launcherState()).run(kToday);
    EXPECT_EQ(aboutBoxes.programEnds, 1);
    // The start-up stops before its first calculation step.
    EXPECT_FALSE(trace.contains("CC: Pelmora Load calculation 3 ..."));
    EXPECT_EQ(script.messages().size(), 1); // no start-up message box after that
    EXPECT_EQ(trace.last(), "unload frmCC");
}

} // namespace
