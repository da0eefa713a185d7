/*
 * Checks the "Settings 5" window that is built from its row table. The tests cover its frame, tabs
 * and lists, and check that each bound control shows and writes its own analysis variable. They
 * check that Setting5MainControl refreshes the controls without altering any variable. Other tests
 * cover typing limits, controls that stay disabled, how delimiter words become characters, and the
 * two result-file pickers that write a header and ask before emptying a file. They also check
 * opening the window from the analysis window and closing it on a profile load. Each test works on
 * the fixture's mf variables, its queued dialog answers and its list of shown messages.
 */
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/settings/frm_zz_settings5.h"
#include "analysis/settings/settings_windows.h"
#include "bound_rows_check.h"
#include "settings_fixture.h"
#include <QCheckBox>
#include <QGroupBox>

namespace {

// Object names of the two result-file boxes and their delimiter lists. As the strings show, the
// first pair belongs to the price x volume file and the second to the candle stick ratio file;
// several tests share them.
const QString kPxvBox = "txtPricexVolumeOutputFile";
const QString kPxvList = "cmbPriceTimesVolumeFileDataDeliminator";
const QString kCsrBox = "txtChandleStickRatioOutputFile";
const QString kCsrList = "cmbChandleStickRatioFileDataDeliminator";

// window() hands back the frmZZSettings5 that Forms::get holds. click() finds a push button by
// object name and clicks it in code, so no mouse or visible window is needed.
class Settings5 : public SettingsTest {
protected:
    frmZZSettings5& window() { return Forms::get<frmZZSettings5>(); }
    void click(const char* button) { window().control<QPushButton>(QString::fromLatin1(button))->click(); }
};

TEST_F(Settings5, TheWindowAsTheTableBuildsIt) {
    frmZZSettings5& w = window();
    // The window opens on tab index 5, the first "Direction" tab, so the test moves to tab 0
    // before checking the frame.
    EXPECT_EQ(w.SSTab1->currentIndex(), 5) << "it opens on \"Direction 4 a\"";
    w.SSTab1->setCurrentIndex(0);
    bound_rows::expectWindowFrame(w, "Settings 5",
                                  {"Indicator 5 a", "Indicator 5 b", "Indicator 5 c", ".", ".",
                                   "Direction 4 a", "Direction 4 b", "Direction 4 c", "Direction 4 d",
                                   "Direction 4 e"},
                                  {"cmdSettingsOK5", "cmdOKandApplySetting5", "cmdSaveSettings5"});
    // The row table must report no problems, and every Special row of the table must have a click
    // handler attached.
    EXPECT_TRUE(settings::tableProblems(frmZZSettings5::dialogSpec()).isEmpty());
    EXPECT_TRUE(w.unhandledSpecials().isEmpty());

    // Counts the rows that take part in the refresh: a positive refresh order and not a frame. The
    // bool adds as 0 or 1, so adding or removing such a row in the table changes the expected 65.
    int refreshed = 0;
    for (const settings::ControlRow& row : frmZZSettings5::dialogSpec().rows)
        refreshed += row.refresh > 0 && row.kind != settings::ControlKind::Frame;
    EXPECT_EQ(refreshed, 65);

    // The two "." tabs show nothing; the cropping frame sits hidden on the second.
    showTab(w, 4);
    EXPECT_EQ(w.control("Frame21")->parentWidget(), w.SSTab1->widget(4));
    for (const int empty : {3, 4})
        for (QWidget* child : w.SSTab1->widget(empty)->findChildren<QWidget*>())
            EXPECT_FALSE(child->isVisible()) << child->objectName().toStdString();
    // Each label joins two captions with a run of spaces, 15 in the first and 14 in the second.
    EXPECT_EQ(w.control<QLabel>("lblCutOutDataBeforDate")->text(),
              "CutOutDataBeforDate" + QString(15, ' ') + "CutHistoryTowardsToday");
    EXPECT_EQ(w.control<QLabel>("lblCutOutDataAfterDate")->text(),
              "CutOutDataAfterDate" + QString(14, ' ') + "CutTodayTowardsHistory");
    EXPECT_EQ(w.control<QGroupBox>("Frame2")->title(), "Fibanocci ");
    // Both delimiter lists offer the same three words in this order, so index 2 is BLANKSPACE,
    // which a later test activates.
    for (const QString& list : {kPxvList, kCsrList}) {
        auto* box = w.control<QComboBox>(list);
        EXPECT_EQ(QStringList({box->itemText(0), box->itemText(1), box->itemText(2)}),
                  QStringList({"COMMA", "SEMICOLONE", "BLANKSPACE"}));
    }
    // The result-file boxes are read-only, so their text comes from the pickers and the refresh,
    // not from typing.
    EXPECT_TRUE(w.control<QPlainTextEdit>(kPxvBox)->isReadOnly());
    EXPECT_TRUE(w.control<QPlainTextEdit>(kCsrBox)->isReadOnly());
}

TEST_F(Settings5, EveryControlShowsAndWritesItsOwnVariable) {
    frmZZSettings5& w = window();
    // The shared check receives the window, the variables and Setting5MainControl as the way to
    // refresh what the window shows.
    bound_rows::checkEveryBoundRow(w, mf, [&w] { w.Setting5MainControl(); });
}

TEST_F(Settings5, TheRefreshFollowsTheWindowsOrderAndChangesNoVariable) {
    // The value needs four characters while typing stops at three, yet the refresh must show all
    // of it, as checked below.
    mf.MACDMA1TimeSpan = 1000; // longer than the box lets the user type
    mf.MACDMA2TimeSpan = 12.5;
    mf.HTSTSOnOff = 1;
    mf.ChandleStickRatioFileDataDeliminator = ";";
    // The profile is written before and after two refreshes. Equal bytes prove the refresh wrote
    // nothing back, not even the oversized span, the fraction or the ";" character.
    const QString before = file("before.csv"), after = file("after.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, before));
    frmZZSettings5& w = window();
    // Clearing first makes the refresh's own start and end messages the first two entries.
    shown.clear();
    w.Setting5MainControl();
    w.Setting5MainControl();
    ASSERT_TRUE(writeAnalysisProfile(mf, after));
    EXPECT_EQ(readAll(after), readAll(before));
    EXPECT_EQ(w.text("txtMACDMA1TimeSpan"), "1000");
    EXPECT_EQ(w.text("txtMACDMA2TimeSpan"), "12.5");
    EXPECT_EQ(w.value("chkHTSTSOnOff"), 1);
    EXPECT_EQ(shown.mid(0, 2), QStringList({"Setting 5 Controls Refresh calculation ...",
                                            "Setting 5 Controls Refresh calculation, completed"}));

    // From here on, record logs the object name of each control whose change handler runs.
    HandlerLog log;
    record(w, log);
    mf.TVITimeSpan = 71;
    // Writing 1 - x flips a 0/1 switch, so the check box must change state and raise its handler.
    mf.MaxTradingIndexChartIndicatorOnOff = 1 - mf.MaxTradingIndexChartIndicatorOnOff;
    mf.HilbertTransformImult = 72;
    // The price x volume delimiter is given the word "COMMA", which its list keeps as a word
    // rather than turning it into a character.
    mf.PriceTimesVolumeFileDataDeliminator = "COMMA";
    mf.SeasonalPatternChartIndicatorOnOff = 1 - mf.SeasonalPatternChartIndicatorOnOff;
    mf.UpJumpBinaryIndexChartIndicatorOnOff = 1 - mf.UpJumpBinaryIndexChartIndicatorOnOff;
    mf.CSRRatiosMATimeSpan = 73;
    mf.InTrendModeTresholdValue = 74;
    mf.MeasureCyclePeriodOnOff = 1 - mf.MeasureCyclePeriodOnOff;
    w.Setting5MainControl();
    // Only the nine changed controls run handlers. The list is the order in which the refresh
    // visits them.
    EXPECT_EQ(log.names, QStringList({"txtTVITimeSpan", "chkMaxTradingIndexOnOff", "txtHilbertTransformImult",
                                      kPxvList, "chkSeasonalPatternOnOff",
                                      "chkUpJumpBinaryIndexChartIndicatorOnOff", "txtCSRRatiosMATimeSpan",
                                      "txtInTrendModeTresholdValue", "chkMeasureCyclePeriodOnOff"}));
    EXPECT_EQ(mf.PriceTimesVolumeFileDataDeliminator, "COMMA") << "the price x volume list keeps the word";
}

TEST_F(Settings5, TheMacdSpansTakeThreeTypedCharacters) {
    frmZZSettings5& w = window();
    showTab(w, 1);
    auto* span = w.control<QLineEdit>("txtMACDMA1TimeSpan");
    span->clear();
    // The box's limit of three characters drops the fourth keystroke, and each accepted keystroke
    // stores the number typed so far.
    QTest::keyClicks(span, "1234");
    EXPECT_EQ(span->text(), "123");
    EXPECT_EQ(mf.MACDMA1TimeSpan, 123);
    span->clear();
    // A leading minus is accepted and stored as -5.
    QTest::keyClicks(span, "-5");
    EXPECT_EQ(mf.MACDMA1TimeSpan, -5);
    auto* tvi = w.control<QLineEdit>("txtTVITimeSpan");
    tvi->clear();
    QTest::keyClicks(tvi, "12");
    EXPECT_EQ(mf.TVITimeSpan, 12);
    // After "a" the text no longer reads as a number, so the variable keeps its last value of 12.
    QTest::keyClicks(tvi, "a");
    EXPECT_EQ(mf.TVITimeSpan, 12);
}

TEST_F(Settings5, TheInertAndDisabledControls) {
    // Setting these two switches to 1 shows that their disabled boxes still display the variable
    // after the refresh.
    mf.UpDownPatternDetectorOnOff = 1;
    mf.ThursdayLowFridayStrongBinaryIndexOnOff = 1;
    frmZZSettings5& w = window();
    w.Setting5MainControl();
    // These five check boxes are disabled and show 0 after the refresh.
    for (const char* name :
         {"chkFibonacciTimeZonesOnOff", "chkTovrinscheWaveOnOff", "chkDrawTovrinscheWaveOnOff",
          "chkZigZagOnOff", "chkInstantaneousTrendlineStaticTradingSystemOnOff"}) {
        EXPECT_FALSE(w.control(name)->isEnabled()) << name;
        EXPECT_EQ(w.value(name), 0) << name;
    }
    // These three boxes are disabled and still hold their design text "Text1" after the refresh,
    // so the refresh does not write to them.
    for (const char* name :
         {"txtFibonacciTimeZoneSpan", "txtZigZagProzentChangeValue", "txtZigZagLineThickness"}) {
        EXPECT_FALSE(w.control(name)->isEnabled()) << name;
        EXPECT_EQ(w.text(name), "Text1") << name;
    }
    for (const char* name :
         {"chkUpDownInSerieIndicatorOnOff", "chkThursdayLowFridayStrongBinaryIndexOnOff"}) {
        EXPECT_FALSE(w.control(name)->isEnabled()) << name;
        EXPECT_EQ(w.value(name), 1) << name;
    }
    // Tab 7 is shown so that the click reaches the box; since the box is disabled, the variable
    // stays 1.
    showTab(w, 7);
    clickBox(w.control("chkUpDownInSerieIndicatorOnOff"));
    EXPECT_EQ(mf.UpDownPatternDetectorOnOff, 1) << "the user cannot change it";
}

TEST_F(Settings5, TheDelimiterLists) {
    frmZZSettings5& w = window();
    struct Case {
        const char* typed;
        const char* priceTimesVolume;
        const char* candleStick;
    };
    // The price x volume variable takes the text as typed. The candle stick variable turns the
    // three upper-case words into ",", ";" and " ", and keeps other text such as "comma" or the
    // empty string unchanged.
    const Case cases[] = {{"COMMA", "COMMA", ","},
                          {"SEMICOLONE", "SEMICOLONE", ";"},
                          {"BLANKSPACE", "BLANKSPACE", " "},
                          {"comma", "comma", "comma"},
                          {"", "", ""}};
    for (const Case& c : cases) {
        w.setText(kPxvList, QString::fromLatin1(c.typed));
        w.setText(kCsrList, QString::fromLatin1(c.typed));
        EXPECT_EQ(mf.PriceTimesVolumeFileDataDeliminator, c.priceTimesVolume) << c.typed;
        EXPECT_EQ(mf.ChandleStickRatioFileDataDeliminator, c.candleStick) << c.typed;
    }
    auto* list = w.control<QComboBox>(kCsrList);
    // Choosing BLANKSPACE by activation stores a single space, and the next refresh shows that
    // character in the list instead of the word.
    list->setCurrentIndex(2);
    emit list->activated(2);
    EXPECT_EQ(mf.ChandleStickRatioFileDataDeliminator, " ");
    w.Setting5MainControl();
    EXPECT_EQ(w.text(kCsrList), " ") << "the next refresh shows the character";
}

TEST_F(Settings5, ThePickersStartTheResultFilesWithTheirHeaders) {
    struct Case {
        const char* button;
        QString QuintaroAnalysis::*variable;
        QString QuintaroAnalysis::*delimiter;
        const QString& box;
        const char* delimiterValue;
        QByteArray header;
    };
    // Each case pairs a picker with its variable, delimiter, box and the expected header. The
    // price x volume header is comma-separated whatever its delimiter. The candle stick header
    // joins its six column names with the delimiter character, so an empty delimiter runs them
    // together.
    const Case cases[] = {
        // The price x volume header has a comma whatever the delimiter.
        {"cmdSetPriceVolumeFilePath", &QuintaroAnalysis::PriceTimesVolumeResultFile,
         &QuintaroAnalysis::PriceTimesVolumeFileDataDeliminator, kPxvBox, ";",
         "Symbol,Price x Volume Number\r\n"},
        {"cmdSetPriceVolumeFilePath", &QuintaroAnalysis::PriceTimesVolumeResultFile,
         &QuintaroAnalysis::PriceTimesVolumeFileDataDeliminator, kPxvBox, "SEMICOLONE",
         "Symbol,Price x Volume Number\r\n"},
        {"cmdSetPriceVolumeFilePath", &QuintaroAnalysis::PriceTimesVolumeResultFile,
         &QuintaroAnalysis::PriceTimesVolumeFileDataDeliminator, kPxvBox, "BLANKSPACE",
         "Symbol,Price x Volume Number\r\n"},
        {"cmdSetPriceVolumeFilePath", &QuintaroAnalysis::PriceTimesVolumeResultFile,
         &QuintaroAnalysis::PriceTimesVolumeFileDataDeliminator, kPxvBox, "COMMA",
         "Symbol,Price x Volume Number\r\n"},
        {"cmdChandleStickRatioSelectOutputFile", &QuintaroAnalysis::ChandleStickRatioOutputFile,
         &QuintaroAnalysis::ChandleStickRatioFileDataDeliminator, kCsrBox, ";",
         "Ticker;MAUpDochtRangeRatio;MADwDochtRangeRatio;MABodyRangeRatio;MATotalDochtRatio;"
         "MAOppositeDayDochtRatio\r\n"},
        {"cmdChandleStickRatioSelectOutputFile", &QuintaroAnalysis::ChandleStickRatioOutputFile,
         &QuintaroAnalysis::ChandleStickRatioFileDataDeliminator, kCsrBox, "",
         "TickerMAUpDochtRangeRatioMADwDochtRangeRatioMABodyRangeRatioMATotalDochtRatioMAOppositeDayDochtRati"
         "o\r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        frmZZSettings5& w = window();
        // The delimiter is set before the click because the header is written when the file is
        // picked.
        mf.*c.delimiter = QString::fromLatin1(c.delimiterValue);
        // Numbered names give every case a file that does not yet exist, so no emptying question
        // comes up.
        const QString path = file(QStringLiteral("result %1.csv").arg(++n));
        dialogs.answer(path);
        click(c.button);
        // A dialog that takes a file of a new name; the window itself asks before emptying one.
        ASSERT_FALSE(dialogs.calls().empty());
        // The file dialog is of the "create" kind and does not ask about replacing; that question
        // belongs to the window.
        EXPECT_EQ(lastDialog(dialogs).kind, "create");
        EXPECT_FALSE(lastDialog(dialogs).askBeforeReplacing);
        // The new file holds the header line and nothing else, ending in CR LF.
        EXPECT_EQ(readAll(path), c.header);
        EXPECT_EQ(mf.*c.variable, path);
        EXPECT_EQ(w.text(c.box), path);
        EXPECT_EQ(w.control(c.box)->toolTip(), path);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "new files need no question";
}

TEST_F(Settings5, ExistingResultsAreEmptiedOnlyOnConsentAndACancelChangesNothing) {
    mf.ChandleStickRatioFileDataDeliminator = ",";
    const QString kept = file("csr.csv");
    // The existing result file holds one data row that must survive a refusal.
    writeAll(kept, "QQQ,1,2,3,4,5\r\n");
    mf.ChandleStickRatioOutputFile = kept;
    frmZZSettings5& w = window();

    // In the first round the user picks the existing file and answers No to emptying it; in the
    // second round the user cancels the file dialog. Both rounds must leave the file, the variable
    // and the box as they were, show the error message and beep.
    for (const bool withNo : {true, false}) {
        if (withNo)
            dialogs.answer(kept).answer(MsgAnswer::No);
        else
            dialogs.cancel();
        shown.clear();
        const uint64_t before = beeps();
        click("cmdChandleStickRatioSelectOutputFile");
        EXPECT_EQ(readAll(kept), "QQQ,1,2,3,4,5\r\n");
        EXPECT_EQ(mf.ChandleStickRatioOutputFile, kept);
        EXPECT_EQ(w.text(kCsrBox), kept);
        // Neither round sets the tooltip that a successful pick sets.
        EXPECT_EQ(w.control(kCsrBox)->toolTip(), "");
        EXPECT_EQ(shown.last(), "No File Selected Or Saved; Error");
        EXPECT_GT(beeps(), before);
    }
    EXPECT_EQ(dialogAt(dialogs, 0).text, "Select file to save results");

    // Answering Yes empties the file and writes the header, joined with "," because that is the
    // delimiter set above.
    dialogs.answer(kept).answer(MsgAnswer::Yes);
    click("cmdChandleStickRatioSelectOutputFile");
    EXPECT_EQ(readAll(kept),
              "Ticker,MAUpDochtRangeRatio,MADwDochtRangeRatio,MABodyRangeRatio,MATotalDochtRatio,"
              "MAOppositeDayDochtRatio\r\n");
}

TEST_F(Settings5, TheAnalysisWindowOpensItAndAProfileLoadClosesIt) {
    // The menu entry and the button for this window must both be enabled before they are used.
    ASSERT_TRUE(mf.mSettings5->isEnabled());
    ASSERT_TRUE(mf.cmdSettings5->isEnabled());
    mf.TVITimeSpan = 21;
    mf.cmdSettings5->click();
    ASSERT_TRUE(Forms::isLoaded<frmZZSettings5>());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().text("txtTVITimeSpan"), "21");
    // settingsOk unloads the window, and the menu entry then loads and shows it again.
    window().settingsOk();
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings5>());
    mf.mSettings5->trigger();
    EXPECT_TRUE(window().isVisible());

    settings::joinProfileActivation();
    // The variables are saved, the profile is written with changed values, and the variables are
    // restored. Reading the profile must then bring the changed values back.
    const mainframe::MainframeVariables before = mf;
    mf.TVITimeSpan = 33;
    mf.PriceTimesVolumeResultFile = "C:/results/pxv.csv";
    const QString path = file("settings5.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    // The cast assigns the MainframeVariables part of mf and leaves the rest of the fixture's
    // object alone.
    static_cast<mainframe::MainframeVariables&>(mf) = before;
    ReadSettingsQuintaroMainControl(mf, path);
    // Loading a profile unloads the window and reports that the activation of this window's
    // settings has completed.
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings5>());
    EXPECT_TRUE(shown.contains("Settings Activation in Setting5MainControl calculation, completed"));
    // The profile names a result file, but reading it must not create that file.
    EXPECT_FALSE(QFileInfo::exists("C:/results/pxv.csv")) << "a load creates no result file";
    // Reopening the window shows the values that came from the profile.
    settings::showSettings5();
    EXPECT_EQ(window().text("txtTVITimeSpan"), "33");
    EXPECT_EQ(window().text(kPxvBox), "C:/results/pxv.csv");
}

TEST_F(Settings5, OkAndApplyWithoutPriceFilesClosesTheWindow) {
    frmZZSettings5& w = window();
    w.show();
    // OK and apply closes the window even though the fixture holds no price files to apply the
    // settings to.
    w.okAndApplyButton->click();
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings5>());
}

} // namespace
