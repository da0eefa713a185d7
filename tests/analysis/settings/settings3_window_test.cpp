/*
 * Tests the third settings window: its tab titles, captions whose blanks count, the hidden channel
 * group and eye trainer, and an inert grid of 36 KST boxes. Besides the generic bound-row check
 * and a refresh that must leave a written profile unchanged, it covers controls that only show a
 * value, and a box that cuts typing to four characters while keeping longer stored values whole.
 * It also covers the channel group's rules: checking channel 1 turns the analysis switch on, and
 * clearing the switch clears all three channels, both in a refresh and when code sets the boxes.
 * Further cases check how the refresh places the quick-data window, and that a profile load clears
 * the channels only while this window is open.
 */
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/settings/frm_zz_settings3.h"
#include "analysis/settings/settings_windows.h"
#include "analysis/window/frm_quick_data.h"
#include "bound_rows_check.h"
#include "settings_fixture.h"
#include <QCheckBox>
#include <QGroupBox>

namespace {

// The box name holds a non-ASCII byte, so fromLatin1 turns the escaped byte into a single QString
// character.
const QString kLinienStaerke = QString::fromLatin1("txtChannelLinienSt\xe4rke");

class Settings3 : public SettingsTest {
protected:
    frmZZSettings3& window() { return Forms::get<frmZZSettings3>(); }

    // A profile of the current values with the given changes; the current values stay as they were.
    QString profileWith(const std::function<void()>& change) {
        // The variables are copied first so change() can edit mf. The profile is then written from
        // the edited values, and the copy is assigned back through the base-class reference.
        const mainframe::MainframeVariables before = mf;
        change();
        const QString path = file("settings3.csv");
        // This is EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_TRUE(writeAnalysisProfile(mf, path));
        static_cast<mainframe::MainframeVariables&>(mf) = before;
        return path;
    }
};

TEST_F(Settings3, TheWindowAsTheTableBuildsIt) {
    frmZZSettings3& w = window();
    // Checks the ten tab titles and the three button names. Tabs 5, 7 and 8 (zero-based) hold
    // widgets that stay hidden.
    bound_rows::expectWindowFrame(w, "Settings 3",
                                  {"Indicators 3 a", "Indicators 3 b", "Indicators 3 c", "Indicators 3 d",
                                   "Indicators 3 e", ".", "Volume Indicator 3 a", "Channel 3 a", ".",
                                   "Misc 3"},
                                  {"cmdSettingsOK3", "cmdGoForOne", "cmdSaveSettings3"});

    // The tabs 6, 8 and 9 show nothing: the channel group and the eye trainer stay hidden.
    showTab(w, 7);
    // Index 7 is the current tab, so its children fail isVisible only if they are hidden
    // themselves. On tabs 5 and 8, the hidden page alone already hides them.
    for (const int empty : {5, 7, 8}) {
        for (QWidget* child : w.SSTab1->widget(empty)->findChildren<QWidget*>())
            EXPECT_FALSE(child->isVisible()) << empty << " " << child->objectName().toStdString();
    }
    // The channel group and the eye trainer sit directly on tab pages 7 and 8, so hiding them is
    // what empties those pages.
    EXPECT_EQ(w.control("fraChannelByTVN")->parentWidget(), w.SSTab1->widget(7));
    EXPECT_EQ(w.control("fraEyeTrainer")->parentWidget(), w.SSTab1->widget(8));
    for (const char* greyed : {"fraEyeTrainer", "txtMoveTimeSpan", "txtMoveDelta"})
        EXPECT_FALSE(w.control(greyed)->isEnabled()) << greyed;

    // Captions whose blanks count.
    const QString ch3 = w.control<QCheckBox>("chkCalculateCH3")->text();
    // QString(n, ' ') spells out the exact runs of blanks, so a trimmed or re-spaced caption
    // fails.
    EXPECT_EQ(ch3,
              "CalculateCH3" + QString(10, ' ') + "MASpecNo3RunFrom" + QString(19, ' ') + "MASpecNo3RunTo");
    EXPECT_EQ(w.control<QCheckBox>("chkDrawTheInnerChannelLine")->text(),
              "DrawTheInnerChannelLine" + QString(62, ' ') + QString::fromLatin1("ChannelLinienS\xe4rke"));
    bool moveDeltaLabel = false;
    for (QLabel* l : w.findChildren<QLabel*>())
        moveDeltaLabel |= l->text() == "MoveDelta" + QString(28, ' ') + "%";
    EXPECT_TRUE(moveDeltaLabel);
    EXPECT_EQ(w.control<QLabel>("lblOHLCIDBWMAWeightDivider")->toolTip(),
              "Should correspond with the price OHLC weightes, ex.  1(O)+2(H)+2(L)+3(C) = 8");
    EXPECT_EQ(w.control<QLabel>("lblNeverLowerThanOpenKVlaue")->toolTip(),
              "Enter a negative or Zero Value; Example -0.1 ");
    EXPECT_TRUE(
        w.control<QGroupBox>("fraUpAndDownTickIndex")->toolTip().startsWith("'Counts up and down ticks"));
    EXPECT_EQ(w.control("chkDrawEquityLineOnOff")->parentWidget()->parentWidget(), w.SSTab1->widget(9))
        << "the equity line switch stands outside the frame";
}

// All 36 boxes are disabled and show Text2, and Text36 still shows Text2 after a refresh.
TEST_F(Settings3, TheKstGridIsInert) {
    frmZZSettings3& w = window();
    for (int i = 1; i <= 36; ++i) {
        const QString name = QStringLiteral("Text%1").arg(i);
        auto* box = w.control<QLineEdit>(name);
        // ASSERT stops the test before the next line dereferences a missing box.
        ASSERT_TRUE(box) << i;
        EXPECT_FALSE(box->isEnabled()) << i;
        EXPECT_EQ(box->text(), "Text2") << i;
    }
    const QStringList labels = {"lblKSTNoS",           "lblKSTNoM",    "lblKSTNoL", "lblMATimePeriodenROC1",
                                "lblROCTimePerioden4", "lblKSTWeight4"};
    for (const QString& l : labels)
        EXPECT_FALSE(w.control(l)->isEnabled()) << l.toStdString();
    EXPECT_EQ(w.control<QLabel>("lblKSTWeight4")->text(), "KSTWeight4");
    EXPECT_EQ(w.control<QLabel>("lblKSTNoL")->text(), "No L");
    w.Setting3MainControl();
    EXPECT_EQ(w.text("Text36"), "Text2");
    // The columns: Text1 to Text12 in the first, Text13 in the second, both on the first line.
    showTab(w, 4);
    // Positions are read only after tab 4 is shown. Text25 heads a third column right of Text13,
    // and Text2 sits below Text1, so each column runs downward.
    const QPoint first = w.control("Text1")->pos();
    EXPECT_LT(first.x(), w.control("Text13")->pos().x());
    EXPECT_LT(w.control("Text13")->pos().x(), w.control("Text25")->pos().x());
    EXPECT_EQ(first.y(), w.control("Text13")->pos().y());
    EXPECT_LT(first.y(), w.control("Text2")->pos().y());
}

TEST_F(Settings3, EveryControlShowsAndWritesItsOwnVariable) {
    frmZZSettings3& w = window();
    // The same bound-row helper as the other windows, with Setting3MainControl as the refresh
    // callback.
    bound_rows::checkEveryBoundRow(w, mf, [&w] { w.Setting3MainControl(); });
}

TEST_F(Settings3, RefreshingChangesNoVariable) {
    // The channel group included, in a state its rules keep: channel 1 on with the analysis switch on.
    mf.CalculateCH1 = 1;
    mf.ChannelAnalyseByTovrinChartIndicatorOnOff = 1;
    const QString before = file("before.csv"), after = file("after.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, before));
    frmZZSettings3& w = window();
    // The profiles match only if every handler this refresh fires, the channel rules included,
    // writes back exactly the value it was given.
    w.Setting3MainControl();
    ASSERT_TRUE(writeAnalysisProfile(mf, after));
    EXPECT_EQ(readAll(after), readAll(before));
}

// These controls show their variables, but their handlers leave mf alone. After each edit the old
// value remains, and checking the inner channel line box leaves DrawTheInnerChannelLine at 0.
TEST_F(Settings3, ShownOnlyControlsWriteNothingBack) {
    mf.MASpecNo3RunFrom = 40;
    mf.MoveDelta = 1234;
    mf.CalculateCH2 = 1;
    frmZZSettings3& w = window();
    EXPECT_EQ(w.text("txtMASpecNo3RunFrom"), "40");
    EXPECT_EQ(w.text("txtMoveDelta"), "1234");
    EXPECT_EQ(w.value("chkCalculateCH2"), 1);
    w.setText("txtMASpecNo3RunFrom", "7");
    w.setText("txtMoveDelta", "3");
    w.setValue("chkCalculateCH2", 0);
    w.setValue("chkDrawTheInnerChannelLine", 1);
    EXPECT_EQ(mf.MASpecNo3RunFrom, 40);
    EXPECT_EQ(mf.MoveDelta, 1234);
    EXPECT_EQ(mf.CalculateCH2, 1);
    EXPECT_EQ(mf.DrawTheInnerChannelLine, 0);
}

// Stored values longer than four characters are shown whole, yet typing is cut at four. Typing
// 123456 into the cleared MOMA box leaves 1234, and mf follows each accepted keystroke.
TEST_F(Settings3, ALongValueIsShownWholeAndKeptWhileTypingIsLimited) {
    mf.MOMATimeSpan = 12345;
    mf.ChannelLinienStaerke = 1234;
    mf.TrixTimeSpan = 250;
    frmZZSettings3& w = window();
    EXPECT_EQ(w.text("txtMOMATimeSpan"), "12345");
    EXPECT_EQ(mf.MOMATimeSpan, 12345);
    EXPECT_EQ(w.text(kLinienStaerke), "1234");
    EXPECT_EQ(mf.ChannelLinienStaerke, 1234);
    EXPECT_EQ(w.text("txtTrixTimeSpan"), "250");

    auto* moma = w.control<QLineEdit>("txtMOMATimeSpan");
    moma->clear();
    EXPECT_EQ(mf.MOMATimeSpan, 12345) << "an empty box keeps the last value";
    QTest::keyClicks(moma, "123456");
    EXPECT_EQ(moma->text(), "1234");
    EXPECT_EQ(mf.MOMATimeSpan, 1234);
    // A fifth keystroke, here a letter, leaves the variable at 1234.
    QTest::keyClicks(moma, "a");
    EXPECT_EQ(mf.MOMATimeSpan, 1234);

    // No limit and no range elsewhere.
    auto* divider = w.control<QLineEdit>("txtVPTVolumeDivider");
    divider->clear();
    QTest::keyClicks(divider, "1000000");
    EXPECT_EQ(mf.VPTVolumeDivider, 1000000);
    w.setText("txtNeverLowerThanOpenKVlaue", "-5");
    EXPECT_EQ(mf.NeverLowerThanOpenKValue, -5);
    w.setText("txtNeverLowerThanOpenKVlaue", "5");
    EXPECT_EQ(mf.NeverLowerThanOpenKValue, 5);
}

TEST_F(Settings3, TheRefreshShowsTheChannelGroupFirstThenPlacesTheQuickDataWindow) {
    // QuickLeft 1500 and QuickTop 3000 end up as position (100, 200). The quick-data window is
    // unloaded first, so opening this window must load it, hidden.
    mf.QuickLeft = 1500;
    mf.QuickTop = 3000;
    Forms::unload<frmQuickData>();
    // shown is cleared before the window is first fetched, so the two messages come from the
    // refresh that loading runs.
    shown.clear();
    frmZZSettings3& w = window();
    EXPECT_EQ(shown, QStringList({"Setting 3 Controls Refresh calculation ...",
                                  "Setting 3 Controls Refresh calculation, completed"}));
    ASSERT_TRUE(Forms::isLoaded<frmQuickData>());
    frmQuickData& quick = Forms::get<frmQuickData>();
    EXPECT_FALSE(quick.isVisible());
    EXPECT_EQ(quick.pos(), QPoint(100, 200));

    // A shown quick-data window elsewhere is moved back.
    quick.show();
    // A refresh moves a visible quick-data window back to (100, 200) and leaves it visible.
    quick.move(5, 7);
    w.Setting3MainControl();
    EXPECT_TRUE(quick.isVisible());
    EXPECT_EQ(quick.pos(), QPoint(100, 200));

    // Every handler that a refresh raises in the channel group runs before any other.
    HandlerLog log;
    // record logs each handler name as it fires. Every value set below differs from what the
    // controls show, so the refresh fires the handler of each.
    record(w, log);
    mf.CalculateCH1 = static_cast<int16_t>(1 - w.value("chkCalculateCH1"));
    mf.ChannelAnalyseByTovrinChartIndicatorOnOff =
        static_cast<int16_t>(1 - w.value("chkChannelAnalyseOnOff"));
    mf.ChannelLinienStaerke = 3.25;
    mf.MASpecNo1RunFrom = 11.25;
    mf.MASpecNo1RunTo = 12.25;
    mf.ChannelPrecisionValue = 13.25;
    mf.ChannelRisikoValue = 14.25;
    mf.TrixTimeSpan = 15.25;
    mf.DrawEquityLineOnOff = 1 - mf.DrawEquityLineOnOff;
    w.Setting3MainControl();
    const QStringList group = {"chkCalculateCH1",      "chkChannelAnalyseOnOff", kLinienStaerke,
                               "txtMASpecRunFrom",     "txtMASpecRunTo",         "txtChannelPrecisionValue",
                               "txtChannelRisikoValue"};
    // The log must hold at least the group's seven names plus the Trix span and equity line
    // handlers.
    ASSERT_GE(log.names.size(), group.size() + 2);
    // Channel 1's rule checks the analysis switch from inside its own handler: the group's order
    // within itself follows the rules.
    QStringList first = log.names.mid(0, group.size()), expected = group;
    // Both lists are sorted before comparing, because only the membership of the first seven
    // entries is checked, not their order.
    first.sort();
    expected.sort();
    EXPECT_EQ(first, expected);
    EXPECT_TRUE(log.names.contains("txtTrixTimeSpan"));
    EXPECT_TRUE(log.names.contains("chkDrawEquityLineOnOff"));
}

TEST_F(Settings3, TheChannelGroupRulesRunInTheRefresh) {
    // Opening with channel 1 on and the analysis switch off switches the analysis on.
    mf.CalculateCH1 = 1;
    mf.ChannelAnalyseByTovrinChartIndicatorOnOff = 0;
    frmZZSettings3& w = window();
    EXPECT_EQ(w.value("chkCalculateCH1"), 1);
    EXPECT_EQ(w.value("chkChannelAnalyseOnOff"), 1);
    EXPECT_EQ(mf.ChannelAnalyseByTovrinChartIndicatorOnOff, 1);
    EXPECT_EQ(mf.CalculateCH1, 1);

    // A refresh that finds the switch checked and its variable off clears the three channels.
    mf.ChannelAnalyseByTovrinChartIndicatorOnOff = 0;
    mf.CalculateCH2 = 1;
    mf.CalculateCH3 = 1;
    // CH2 and CH3 are set to 1 just before, so the clearing of all three channels is visible.
    w.Setting3MainControl();
    EXPECT_EQ(w.value("chkChannelAnalyseOnOff"), 0);
    EXPECT_EQ(mf.ChannelAnalyseByTovrinChartIndicatorOnOff, 0);
    for (const char* box : {"chkCalculateCH1", "chkCalculateCH2", "chkCalculateCH3"})
        EXPECT_EQ(w.value(box), 0) << box;
    EXPECT_EQ(mf.CalculateCH1, 0);
    EXPECT_EQ(mf.CalculateCH2, 0);
    EXPECT_EQ(mf.CalculateCH3, 0);

    // Otherwise the group mirrors its variables.
    mf.CalculateCH2 = 1;
    // With the switch already unchecked, the refresh takes CalculateCH2 as it is, and no rule
    // turns the analysis switch back on.
    w.Setting3MainControl();
    EXPECT_EQ(w.value("chkCalculateCH2"), 1);
    EXPECT_EQ(mf.CalculateCH2, 1);
    EXPECT_EQ(mf.ChannelAnalyseByTovrinChartIndicatorOnOff, 0);
}

TEST_F(Settings3, TheChannelRulesRunWhenCodeChangesTheBoxes) {
    mf.CalculateCH1 = 0;
    mf.CalculateCH2 = 1;
    mf.CalculateCH3 = 1;
    mf.ChannelAnalyseByTovrinChartIndicatorOnOff = 0;
    frmZZSettings3& w = window();
    EXPECT_EQ(mf.CalculateCH2, 1) << "opening with channel 1 off changes nothing";

    // Checking channel 1 checks the analysis switch.
    w.setValue("chkCalculateCH1", 1);
    EXPECT_EQ(mf.CalculateCH1, 1);
    EXPECT_EQ(w.value("chkChannelAnalyseOnOff"), 1);
    EXPECT_EQ(mf.ChannelAnalyseByTovrinChartIndicatorOnOff, 1);

    // Unchecking channel 1 leaves the switch on.
    w.setValue("chkCalculateCH1", 0);
    EXPECT_EQ(mf.CalculateCH1, 0);
    EXPECT_EQ(mf.ChannelAnalyseByTovrinChartIndicatorOnOff, 1);

    // Unchecking the analysis switch unchecks and clears the three channels.
    w.setValue("chkCalculateCH1", 1);
    w.setValue("chkChannelAnalyseOnOff", 0);
    EXPECT_EQ(mf.ChannelAnalyseByTovrinChartIndicatorOnOff, 0);
    for (const char* box : {"chkCalculateCH1", "chkCalculateCH2", "chkCalculateCH3"})
        EXPECT_EQ(w.value(box), 0) << box;
    EXPECT_EQ(mf.CalculateCH1, 0);
    EXPECT_EQ(mf.CalculateCH2, 0);
    EXPECT_EQ(mf.CalculateCH3, 0);
}

TEST_F(Settings3, TheAnalysisWindowOpensIt) {
    ASSERT_TRUE(mf.mSettings3->isEnabled());
    ASSERT_TRUE(mf.cmdSettings3->isEnabled());
    mf.MOMATimeSpan = 21;
    // Opens through the command button first, and through the menu action after settingsOk has
    // unloaded the window.
    mf.cmdSettings3->click();
    ASSERT_TRUE(Forms::isLoaded<frmZZSettings3>());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().text("txtMOMATimeSpan"), "21");
    window().settingsOk();
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings3>());
    mf.mSettings3->trigger();
    EXPECT_TRUE(window().isVisible());
}

TEST_F(Settings3, AProfileLoadWhileItIsOpenClearsTheChannelsAndWhileItIsClosedKeepsThem) {
    settings::joinProfileActivation();
    // mf starts with the switch on, so the opened window shows it checked, while the profile turns
    // the switch off and channel 2 on.
    mf.ChannelAnalyseByTovrinChartIndicatorOnOff = 1;
    const QString path = profileWith([this] {
        mf.ChannelAnalyseByTovrinChartIndicatorOnOff = 0;
        mf.CalculateCH1 = 0;
        mf.CalculateCH2 = 1;
        mf.MOMATimeSpan = 33;
    });
    settings::showSettings3(); // open, after a refresh that found the switch on
    ASSERT_EQ(window().value("chkChannelAnalyseOnOff"), 1);
    // Loading while the window is open unloads it. Its activation refresh finds the box checked
    // and the variable off, which clears all three channels.
    ReadSettingsQuintaroMainControl(mf, path);
    EXPECT_FALSE(Forms::isLoaded<frmZZSettings3>());
    EXPECT_EQ(mf.CalculateCH1, 0);
    EXPECT_EQ(mf.CalculateCH2, 0);
    EXPECT_EQ(mf.CalculateCH3, 0);
    EXPECT_EQ(mf.ChannelAnalyseByTovrinChartIndicatorOnOff, 0);
    EXPECT_TRUE(shown.contains("Settings Activation in Setting3MainControl calculation, completed"));

    // The same profile with the window closed keeps its channels.
    ReadSettingsQuintaroMainControl(mf, path);
    // With no window loaded, no refresh runs, so CalculateCH2 keeps the profile's 1. Reopening
    // shows the loaded span, and its refresh finds the switch unchecked and leaves channel 2 on.
    EXPECT_EQ(mf.CalculateCH2, 1);
    EXPECT_EQ(mf.ChannelAnalyseByTovrinChartIndicatorOnOff, 0);
    settings::showSettings3();
    EXPECT_EQ(window().text("txtMOMATimeSpan"), "33");
    EXPECT_EQ(mf.CalculateCH2, 1);
}

} // namespace
