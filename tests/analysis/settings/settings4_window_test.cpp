/*
 * Tests the fourth settings window: its spec table, its bound variables counted by type, captions,
 * tool tips and lists, and the order in which a refresh fires handlers. The delimiter list stores
 * a character for each of three uppercase words and keeps anything else as typed. Two file pickers
 * run against the fixture's scripted dialogs. The result-file picker creates or empties a file and
 * writes a header joined by the current delimiter, asking before it empties a file with data; the
 * filter-profile picker only stores the chosen path. Other cases cover typing limits, switches the
 * user cannot change, research tabs whose controls edit no variable, and opening, closing and
 * profile loads.
 */
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/settings/frm_zz_settings4.h"
#include "analysis/settings/settings_windows.h"
#include "bound_rows_check.h"
#include "settings_fixture.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

namespace {

const QString kRemeetingBox = "txtRemeetingPriceRatioIndexResultFileName";
const QString kRemeetingList = "cmbRemeetingIndexOutputFileDataDeliminator";
// The header written when the delimiter is ';': three fields joined by the delimiter and ended by
// CR LF.
const QByteArray kRemeetingHeader =
    "Ticker;RemeetingPriceRatioIndex;Average Volume recent 50 Data Periodes\r\n";

class Settings4 : public SettingsTest {
protected:
    frmZZSettings4& window() { return Forms::get<frmZZSettings4>(); }
    // Clicks the browse button beside the result-file box. The dialog answer must be queued before
    // this call.
    void pickRemeetingFile() { window().control<QPushButton>("cmdSetRemeetingResultFilePath")->click(); }
};

TEST_F(Settings4, TheWindowAsTheTableBuildsIt) {
    frmZZSettings4& w = window();
    bound_rows::expectWindowFrame(w, "Settings 4",
                                  {"Indicators 4 a", "Indicators 4 b", "Indicators 4 c", ".", "Channel 4 a",
                                   "Channel 4 b", "Direction Assistants 4", ".", "Misc 4 a", "."},
                                  {"cmdSettingsOK4", "cmdOKandApplySetting4", "cmdSaveSettings4"});
    EXPECT_TRUE(settings::tableProblems(frmZZSettings4::dialogSpec()).isEmpty());
    EXPECT_TRUE(w.unhandledSpecials().isEmpty());

    // 105 variables: 62 switches, 39 numbers, 4 texts.
    int switches = 0, numbers = 0, texts = 0;
    for (const QString& name : bound_rows::boundVariables(frmZZSettings4::dialogSpec())) {
        // findVariable's result is dereferenced directly, so every bound name must exist in the
        // variable table. Integer counts as a switch, Double as a number and String as a text, and
        // any other type fails the test by name.
        switch (mainframe::variableInfo(*mainframe::findVariable(name)).type) {
        case mainframe::VarType::Integer:
            ++switches;
            break;
        case mainframe::VarType::Double:
            ++numbers;
            break;
        case mainframe::VarType::String:
            ++texts;
            break;
        default:
            ADD_FAILURE() << name.toStdString();
        }
    }
    EXPECT_EQ(switches, 62);
    EXPECT_EQ(numbers, 39);
    EXPECT_EQ(texts, 4);
    EXPECT_EQ(w.SSTab1->widget(3)->findChildren<QWidget*>().size(), 0) << "the first \".\" tab is empty";

    // Texts whose blanks count, and the lists.
    EXPECT_EQ(w.control<QGroupBox>("frmTrendSlope")->title(), "Trend Slope ");
    EXPECT_EQ(w.control<QCheckBox>("chkWMACStaticTradingSystemOnOff")->text(), "WMAC-STS  (WMAC-STS)");
    EXPECT_EQ(w.control("chkRemeetingIndexOnOff")->toolTip(),
              " Look for a high RPRI and high Volume, to benefit gap & slippage free trading.");
    EXPECT_TRUE(w.control("chkLowerActionRangeOnOff")->toolTip().contains("displayed,  more then"));
    EXPECT_EQ(w.control("Label2")->toolTip(), "NA");
    EXPECT_EQ(w.control("chkDrawLowerPriceChannel3OnOff")->toolTip(), "NA");
    // The list holds the words, not the characters they are stored as.
    auto* list = w.control<QComboBox>(kRemeetingList);
    EXPECT_EQ(QStringList({list->itemText(0), list->itemText(1), list->itemText(2)}),
              QStringList({"COMMA", "SEMICOLONE", "BLANKSPACE"}));
    EXPECT_EQ(w.control<QComboBox>("cmbFRAMAVersionString")->count(), 2);
    // Both path boxes are read-only; their browse buttons fill them.
    EXPECT_TRUE(w.control<QPlainTextEdit>(kRemeetingBox)->isReadOnly());
    EXPECT_TRUE(w.control<QPlainTextEdit>("txtBeforSignalEvaluatorFilterProfile")->isReadOnly());
}

TEST_F(Settings4, EveryControlShowsAndWritesItsOwnVariable) {
    frmZZSettings4& w = window();
    // The same bound-row helper as the other windows, with Setting4MainControl as the refresh
    // callback.
    bound_rows::checkEveryBoundRow(w, mf, [&w] { w.Setting4MainControl(); });
}

TEST_F(Settings4, RefreshingChangesNoVariableButADelimiterWord) {
    mf.NextDayUpSTD = 2.25; // longer than the box lets the user type
    // Besides the over-long number, the delimiter is set to a character rather than a word, so the
    // refresh has both to pass through unchanged for the profiles to match.
    mf.RemeetingPriceRatioIndexOutputFileDataDeliminator = ";";
    const QString before = file("before.csv"), after = file("after.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, before));
    frmZZSettings4& w = window();
    shown.clear();
    w.Setting4MainControl();
    EXPECT_EQ(shown, QStringList({"Setting 4 Controls Refresh calculation ...",
                                  "Setting 4 Controls Refresh calculation, completed"}));
    ASSERT_TRUE(writeAnalysisProfile(mf, after));
    EXPECT_EQ(readAll(after), readAll(before));
    EXPECT_EQ(w.text("txtNextDayUpSTD"), "2.25");

    // A word in the variable is shown and stored as its character.
    mf.RemeetingPriceRatioIndexOutputFileDataDeliminator = "BLANKSPACE";
    // The refresh turns the word BLANKSPACE into a single blank in the variable, the one change a
    // refresh makes.
    w.Setting4MainControl();
    EXPECT_EQ(mf.RemeetingPriceRatioIndexOutputFileDataDeliminator, " ");
}

TEST_F(Settings4, TheRefreshRunsGroupByGroup) {
    frmZZSettings4& w = window();
    HandlerLog log;
    record(w, log);
    mf.RemeetingPriceRatioIndexChartIndicatorOnOff = 1;
    mf.TADTimeSpan = 77;
    mf.RSITimePeriodes = 78;
    mf.FRAMAConstant = 79;
    mf.BeforSignalEvaluatorFilterProfile = "profile.csv";
    mf.LinearRegressionOscilatorByTovrinSpecialTimeSpan = 80;
    w.Setting4MainControl();
    // The whole log is compared, so exactly these five handlers fire, in group order. FRAMA runs
    // after the linear regression span although it was set earlier. The filter profile path is
    // shown without firing any logged handler.
    EXPECT_EQ(log.names,
              QStringList({"chkRemeetingIndexOnOff", "txtTADTimeSpan", "txtRSITimePeriodes",
                           "txtLinearRegressionOscilatorByTovrinSpecialTimeSpan", "txtFRAMAConstant"}));
    EXPECT_EQ(w.text("txtBeforSignalEvaluatorFilterProfile"), "profile.csv");
}

TEST_F(Settings4, TheDelimiterListStoresTheCharacterOfAWord) {
    frmZZSettings4& w = window();
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Only the three uppercase words map to characters. Lowercase comma, a bare bar and an empty
    // entry are stored as typed.
    const Case cases[] = {{"COMMA", ","},     {"SEMICOLONE", ";"}, {"BLANKSPACE", " "},
                          {"comma", "comma"}, {"|", "|"},          {"", ""}};
    for (const Case& c : cases) {
        w.setText(kRemeetingList, QString::fromLatin1(c.typed));
        EXPECT_EQ(mf.RemeetingPriceRatioIndexOutputFileDataDeliminator, c.stored) << c.typed;
        EXPECT_EQ(w.text(kRemeetingList), c.typed) << "the list keeps the word until the next refresh";
    }

    // Typed key by key, only the whole word becomes the character.
    auto* list = w.control<QComboBox>(kRemeetingList);
    list->clearEditText();
    QStringList stored;
    // Each emission of handled appends the current variable, giving one entry per keystroke. The
    // partial words C to COMM are stored as they are.
    QObject::connect(&w, &settings::SettingsDialog::handled,
                     [&](const QString&) { stored << mf.RemeetingPriceRatioIndexOutputFileDataDeliminator; });
    QTest::keyClicks(list->lineEdit(), "COMMA");
    EXPECT_EQ(stored, QStringList({"C", "CO", "COM", "COMM", ","}));

    // Choosing an entry.
    list->setCurrentIndex(1);
    // Qt emits activated only on user interaction, not from setCurrentIndex, so the test emits it
    // to stand for a choice. Index 1 is SEMICOLONE.
    emit list->activated(1);
    EXPECT_EQ(mf.RemeetingPriceRatioIndexOutputFileDataDeliminator, ";");
}

TEST_F(Settings4, PickingTheResultFileStartsItWithItsHeader) {
    mf.RemeetingPriceRatioIndexOutputFileDataDeliminator = ";";
    const QString fresh = file("rpri.csv");
    ASSERT_FALSE(QFileInfo::exists(fresh));
    // The file name is queued before the click. The picker creates rpri.csv with the header and
    // stores the path in mf, in the box and in its tool tip.
    dialogs.answer(fresh);
    pickRemeetingFile();
    // A dialog that takes a file of a new name; the window itself asks before emptying one.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "create");
    EXPECT_FALSE(dialogAt(dialogs, 0).askBeforeReplacing);
    EXPECT_EQ(readAll(fresh), kRemeetingHeader);
    EXPECT_EQ(mf.RemeetingPriceRatioIndexResultFileName, fresh);
    EXPECT_EQ(window().text(kRemeetingBox), fresh);
    EXPECT_EQ(window().control(kRemeetingBox)->toolTip(), fresh);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "a new file needs no question";

    // A later delimiter does not rewrite the header; reopening shows the path.
    window().setText(kRemeetingList, "BLANKSPACE");
    EXPECT_EQ(readAll(fresh), kRemeetingHeader);
    // settingsOk unloads the window, so the next window() loads a fresh one, which reads the path
    // back from mf.
    window().settingsOk();
    EXPECT_EQ(window().text(kRemeetingBox), fresh);

    // Blank and empty delimiters.
    struct Case {
        const char* delimiter;
        QByteArray header;
    };
    const Case cases[] = {
        {"BLANKSPACE", "Ticker RemeetingPriceRatioIndex Average Volume recent 50 Data Periodes\r\n"},
        {"", "TickerRemeetingPriceRatioIndexAverage Volume recent 50 Data Periodes\r\n"}};
    for (const Case& c : cases) {
        window().setText(kRemeetingList, QString::fromLatin1(c.delimiter));
        // The header's size names each file, so the blank and the empty case, whose headers differ
        // by two separators, get different new files.
        const QString other = file(QStringLiteral("rpri-%1.csv").arg(c.header.size()));
        dialogs.answer(other);
        pickRemeetingFile();
        EXPECT_EQ(readAll(other), c.header) << c.delimiter;
    }
}

TEST_F(Settings4, AFileWithDataIsEmptiedOnlyWhenTheUserAgrees) {
    mf.RemeetingPriceRatioIndexOutputFileDataDeliminator = ";";
    const QString kept = file("results.csv");
    writeAll(kept, "QQQ;0.5;1000\r\n");
    mf.RemeetingPriceRatioIndexResultFileName = "Specify";

    // answer() returns the dialogs object, so the file choice and the answer to the question are
    // queued in the order they are asked.
    dialogs.answer(kept).answer(MsgAnswer::No);
    const uint64_t before = beeps();
    pickRemeetingFile();
    // Answering No keeps the file, the old name and the box. It shows No file selected and beeps,
    // and the question names the file.
    EXPECT_EQ(readAll(kept), "QQQ;0.5;1000\r\n");
    EXPECT_EQ(mf.RemeetingPriceRatioIndexResultFileName, "Specify");
    EXPECT_EQ(window().text(kRemeetingBox), "Specify");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(kept));
    EXPECT_EQ(shown.last(), "No file selected.");
    EXPECT_GT(beeps(), before);

    dialogs.answer(kept).answer(MsgAnswer::Yes);
    // The same pick answered Yes empties the file down to the header and stores its path.
    pickRemeetingFile();
    EXPECT_EQ(readAll(kept), kRemeetingHeader);
    EXPECT_EQ(mf.RemeetingPriceRatioIndexResultFileName, kept);
}

TEST_F(Settings4, CancellingThePickerChangesNothing) {
    mf.RemeetingPriceRatioIndexResultFileName = file("old.csv");
    writeAll(mf.RemeetingPriceRatioIndexResultFileName, "line\r\n");
    frmZZSettings4& w = window();
    // A cancel keeps the stored path, the box and the file's contents, yet still shows No file
    // selected and beeps. The dialog opens in the fixture's file folder, which also holds old.csv.
    dialogs.cancel();
    const uint64_t before = beeps();
    shown.clear();
    pickRemeetingFile();
    EXPECT_EQ(mf.RemeetingPriceRatioIndexResultFileName, file("old.csv"));
    EXPECT_EQ(w.text(kRemeetingBox), file("old.csv"));
    EXPECT_EQ(readAll(file("old.csv")), "line\r\n");
    EXPECT_EQ(shown.last(), "No file selected.");
    EXPECT_GT(beeps(), before);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).text, "Select file to save results");
    EXPECT_EQ(QDir::cleanPath(dialogAt(dialogs, 0).initialDir), QDir::cleanPath(file("")));
}

TEST_F(Settings4, TheFilterProfileIsPickedAndOnlyStored) {
    frmZZSettings4& w = window();
    const QString profile = file("filters/my filter.csv");
    dialogs.answer(profile);
    // The picker only records the chosen path. A cancel later leaves the variable and the box as
    // they were and adds no message.
    w.control<QPushButton>("cmdBeforSignalEvaluatorFilterProfile")->click();
    EXPECT_EQ(w.text("txtBeforSignalEvaluatorFilterProfile"), profile);
    EXPECT_EQ(mf.BeforSignalEvaluatorFilterProfile, profile);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).text, "Load filter data");
    EXPECT_EQ(dialogAt(dialogs, 0).filter, "Filter|*.csv");
    EXPECT_FALSE(QFileInfo::exists(profile)) << "the window neither opens nor creates the file";

    dialogs.cancel();
    const uint64_t before = shown.size();
    w.control<QPushButton>("cmdBeforSignalEvaluatorFilterProfile")->click();
    EXPECT_EQ(mf.BeforSignalEvaluatorFilterProfile, profile);
    EXPECT_EQ(w.text("txtBeforSignalEvaluatorFilterProfile"), profile);
    EXPECT_EQ(static_cast<uint64_t>(shown.size()), before) << "a cancel shows nothing";
}

TEST_F(Settings4, TypedTextsAreStoredWithoutRangesAndWithinTheirLimits) {
    frmZZSettings4& w = window();
    showTab(w, 4);
    auto* version = w.control<QComboBox>("cmbFRAMAVersionString");
    version->clearEditText();
    // The version list is editable: typed text is stored as typed, and choosing entry 1 stores
    // that entry's text.
    QTest::keyClicks(version->lineEdit(), "original");
    EXPECT_EQ(mf.FRAMAVersionString, "original");
    version->setCurrentIndex(1);
    emit version->activated(1);
    EXPECT_EQ(mf.FRAMAVersionString, "Tovrin");

    auto* span = w.control<QLineEdit>("txtFRAMAChartIndicatorTimeSpan");
    span->clear();
    QTest::keyClicks(span, "15");
    EXPECT_EQ(mf.FRAMAChartIndicatorTimeSpan, 15) << "evenness is advice only";

    // Typing 2.25 into the up box ends as 2.2 in both the box and the variable. The down box keeps
    // all of 2.25125.
    auto* up = w.control<QLineEdit>("txtNextDayUpSTD");
    up->clear();
    QTest::keyClicks(up, "2.25");
    EXPECT_EQ(up->text(), "2.2");
    EXPECT_EQ(mf.NextDayUpSTD, 2.2);
    auto* down = w.control<QLineEdit>("txtNextDayDwSTD");
    down->clear();
    QTest::keyClicks(down, "2.25125");
    EXPECT_EQ(mf.NextDayDwSTD, 2.25125);
}

TEST_F(Settings4, TheShownOnlyAndInertSwitches) {
    // The switch is shown checked but disabled, so a click leaves the variable at 1. The risk
    // indicator box is disabled too, and a refresh leaves it unchecked.
    mf.DiverseSTSOnOff = 1;
    frmZZSettings4& w = window();
    showTab(w, 8);
    EXPECT_FALSE(w.control("chkDiverseSTSOnOff")->isEnabled());
    EXPECT_EQ(w.value("chkDiverseSTSOnOff"), 1);
    clickBox(w.control("chkDiverseSTSOnOff"));
    EXPECT_EQ(mf.DiverseSTSOnOff, 1) << "the user cannot change it";

    auto* risk = w.control<QCheckBox>("chkDrawMAWRiskIndicatorOnOff");
    EXPECT_FALSE(risk->isEnabled());
    w.Setting4MainControl();
    EXPECT_FALSE(risk->isChecked());
}

TEST_F(Settings4, TheResearchTabsHoldControlsThatEditNothing) {
    frmZZSettings4& w = window();
    const QString before = file("before.csv"), after = file("after.csv");
    // The profile written before any edit must match the one written after the edits and a
    // refresh, so none of the research tab controls changes a variable.
    ASSERT_TRUE(writeAnalysisProfile(mf, before));

    EXPECT_EQ(w.SSTab1->widget(3)->findChildren<QWidget*>().size(), 0);
    // isAncestorOf accepts a control anywhere under the tab page, not only a direct child.
    const auto onTab = [&](const char* name, int tab) {
        EXPECT_TRUE(w.SSTab1->widget(tab)->isAncestorOf(w.control(QString::fromLatin1(name)))) << name;
    };
    for (const char* name :
         {"Label10", "Label12", "fraModelRasterHaeuffung", "fraNeuronalNet", "fraSignalOutputFilter",
          "fraModelsHowToShow", "chkSRHLinearForgetting", "txtShowHowManyCloseDays"})
        onTab(name, 7);
    for (const char* name : {"Label11", "fraModelsHowToCalculation", "fraSingleModelFilter", "txtUpperTarget",
                             "chkCalculateLowOnOff"})
        onTab(name, 9);
    for (const char* name : {"chkSetNeuroNetOnOff", "txtSetNeuralNetTrainingCycle", "txtNeuroIncrementValue"})
        EXPECT_FALSE(w.control(name)->isEnabled()) << name;
    EXPECT_EQ(w.control<QLabel>("Label18")->text(),
              "Master Model Trust 100 % Level" + QString(14, ' ') + "Pts");
    EXPECT_EQ(w.control<QCheckBox>(QString::fromLatin1("chkModelRasterH\xe4uffungOnOff"))->text(),
              QString::fromLatin1("ModelRasterH\xe4uffungOnOff"));
    QStringList options;
    for (const char* name : {"optWriteSingleSignal", "optWriteMasterSignal", "optWriteAllSignal"}) {
        auto* option = w.findChild<QRadioButton*>(QString::fromLatin1(name));
        // ASSERT stops before a missing radio button is dereferenced.
        ASSERT_TRUE(option) << name;
        EXPECT_TRUE(w.SSTab1->widget(7)->isAncestorOf(option));
        options << option->text();
    }
    EXPECT_EQ(options,
              QStringList({"Write Single Signal Only", "Write Master Signal Only", "Write All Signal"}));

    // Changing them, then refreshing, touches no variable and leaves their state alone.
    for (const char* name : {"chkCalculateLowOnOff", "chkSRHLinearForgetting", "chkStoppEachSignalOnOff"})
        w.setValue(QString::fromLatin1(name), 1);
    for (const char* name : {"txtPredictionTime", "txtLowerTarget", "txtFilterValueMstrMdlTrustReached"})
        w.setText(QString::fromLatin1(name), "7");
    w.Setting4MainControl();
    EXPECT_EQ(w.value("chkCalculateLowOnOff"), 1);
    EXPECT_EQ(w.text("txtPredictionTime"), "7");
    ASSERT_TRUE(writeAnalysisProfile(mf, after));
    EXPECT_EQ(readAll(after), readAll(before));
}

// Opens through the command button, then through the menu action after settingsOk unloads the
// window. Then a profile with two changed values is written, mf is restored and the profile
// loaded, which unloads the open window. Reopening shows both loaded values.
TEST_F(Settings4, TheAnalysisWindowOpensItAndAProfileLoadClosesIt) {
    ASSERT_TRUE(mf.mSettings4->isEnabled());
    ASSERT_TRUE(mf.cmdSettings4->isEnabled());
    mf.RSITimePeriodes = 21;
    mf.cmdSettings4->click();
    ASSERT_TRUE(Forms::isLoaded<frmZZSettings4>());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().text("txtRSITimePeriodes"), "21");
    window().settingsOk();
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings4>());
    mf.mSettings4->trigger();
    EXPECT_TRUE(window().isVisible());

    settings::joinProfileActivation();
    const mainframe::MainframeVariables before = mf;
    mf.RSITimePeriodes = 33;
    mf.InsideDayBinaryIndexChartIndicatorOnOff = 1;
    const QString path = file("settings4.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    // Assigning through the base-class reference restores only the MainframeVariables part of mf.
    static_cast<mainframe::MainframeVariables&>(mf) = before;
    ReadSettingsQuintaroMainControl(mf, path);
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings4>());
    EXPECT_TRUE(shown.contains("Settings Activation in Setting4MainControl calculation, completed"));
    settings::showSettings4();
    EXPECT_EQ(window().text("txtRSITimePeriodes"), "33");
    EXPECT_EQ(window().value("chkInsideDayOnOff"), 1);
}

TEST_F(Settings4, OkAndApplyWithoutPriceFilesClosesTheWindow) {
    frmZZSettings4& w = window();
    // The window is shown before the click. With no price files listed, OK and Apply unloads it.
    w.show();
    w.okAndApplyButton->click();
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings4>());
}

} // namespace
