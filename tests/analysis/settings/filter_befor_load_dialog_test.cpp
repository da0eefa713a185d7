/*
 * Checks the Filter Befor Load Price Data settings window. The table must have no problems, and
 * the window must have two tabs, its three button names and the tooltip and label texts, with the
 * second ticker frame and the member-of-index controls disabled. The window shows its four
 * variables and writes them from clicks and typing, and the user can type at most seven
 * characters. A longer text that comes from a profile is shown whole. A window opened from the
 * menu action stays open through a profile load, follows the loaded values and adds no message of
 * its own.
 */
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/settings/frm_zz_filter_befor_load_price_data.h"
#include "analysis/settings/settings_controls.h"
#include "analysis/settings/settings_windows.h"
#include "settings_fixture.h"
#include <QAction>
#include <QGroupBox>

namespace {

class FilterBeforLoadDialog : public SettingsTest {
protected:
    frmZZFilterBeforLoadPriceData& window() { return Forms::get<frmZZFilterBeforLoadPriceData>(); }

    // A profile of the current values with the given change, then the current values back.
    QString profileWith(const std::function<void()>& change) {
        const mainframe::MainframeVariables before = mf;
        change();
        const QString path = file("before load.csv");
        EXPECT_TRUE(writeAnalysisProfile(mf, path));
        // Copying through the base reference restores only the variables part of mf, after the
        // file has been written with the change.
        static_cast<mainframe::MainframeVariables&>(mf) = before;
        return path;
    }
};

TEST_F(FilterBeforLoadDialog, TheWindowAsTheTableBuildsIt) {
    const settings::DialogSpec& spec = frmZZFilterBeforLoadPriceData::dialogSpec();
    EXPECT_TRUE(settings::tableProblems(spec).isEmpty())
        << settings::tableProblems(spec).join("; ").toStdString();
    frmZZFilterBeforLoadPriceData& w = window();
    EXPECT_EQ(w.windowTitle(), "Filter Befor Load Price Data");
    ASSERT_EQ(w.SSTab1->count(), 2);
    EXPECT_EQ(w.SSTab1->tabText(0), "Filter 1");
    EXPECT_EQ(w.SSTab1->tabText(1), ".");
    EXPECT_EQ(w.settingsOkButton->objectName(), "cmdOKFilterBeforLoadPriceData");
    EXPECT_EQ(w.okAndApplyButton->objectName(), "cmdOKandApplyFilterBeforLoadPriceData");
    EXPECT_EQ(w.saveSettingsButton->objectName(), "cmdSaveSettingsFilterBeforLoadPriceData");
    EXPECT_EQ(w.control<QLabel>("lblPLPDTickerContainsStringFilterValue")->toolTip(),
              "Leave out if Ticker contains 'abc'");
    EXPECT_EQ(w.control<QLabel>("Label1")->text(), "Ticker Must Be Member Of Index");
    EXPECT_TRUE(w.control<QGroupBox>("freTickerFilter1")->isEnabled());
    // The first ticker frame can be used, but the second one cannot.
    EXPECT_FALSE(w.control<QGroupBox>("freTickerFilter2")->isEnabled());
    for (const char* name : {"chkPLPDTickerMustBeMemberOfIndexFilterOnOff",
                             "txtPLPDTickerMustBeMemberOfIndexFilterValue", "Label1"})
        EXPECT_FALSE(w.control(name)->isEnabled()) << name;
}

TEST_F(FilterBeforLoadDialog, ShowsAndWritesItsFourVariables) {
    mf.PLPDTickerContainsStringFilterOnOff = 1;
    mf.PLPDTickerContainsStringFilterValue = "ABC";
    mf.PLPDTickerMustBeMemberOfIndexFilterOnOff = 1;
    mf.PLPDTickerMustBeMemberOfIndexFilterValue = "SP500";
    frmZZFilterBeforLoadPriceData& w = window();
    EXPECT_EQ(w.value("chkPLPDTickerContainsStringFilterOnOff"), 1);
    EXPECT_EQ(w.text("txtPLPDTickerContainsStringFilterValue"), "ABC");
    EXPECT_EQ(w.value("chkPLPDTickerMustBeMemberOfIndexFilterOnOff"), 1);
    EXPECT_EQ(w.text("txtPLPDTickerMustBeMemberOfIndexFilterValue"), "SP500");

    showTab(w);
    // clickBox toggles the box, and each click writes the new state to the variable at once.
    clickBox(w.chkPLPDTickerContainsStringFilterOnOff);
    EXPECT_EQ(mf.PLPDTickerContainsStringFilterOnOff, 0);
    clickBox(w.chkPLPDTickerContainsStringFilterOnOff);
    EXPECT_EQ(mf.PLPDTickerContainsStringFilterOnOff, 1);
    // Clearing the contains box stores an empty text.
    w.txtPLPDTickerContainsStringFilterValue->clear();
    EXPECT_EQ(mf.PLPDTickerContainsStringFilterValue, "");
    // The user types seven characters at most.
    QTest::keyClicks(w.txtPLPDTickerContainsStringFilterValue, "ABCDEFGH");
    // The eighth character is refused by the box's limit, so the variable holds the first seven.
    EXPECT_EQ(mf.PLPDTickerContainsStringFilterValue, "ABCDEFG");
}

TEST_F(FilterBeforLoadDialog, ALongerLoadedTextIsShownWhole) {
    const QString path = profileWith([&] { mf.PLPDTickerContainsStringFilterValue = "123456789"; });
    ReadSettingsQuintaroMainControl(mf, path);
    EXPECT_EQ(mf.PLPDTickerContainsStringFilterValue, "123456789");
    frmZZFilterBeforLoadPriceData& w = window();
    // Showing a nine-character text does not cut it to the seven-character typing limit, either in
    // the box or in the variable.
    EXPECT_EQ(w.text("txtPLPDTickerContainsStringFilterValue"), "123456789");
    EXPECT_EQ(mf.PLPDTickerContainsStringFilterValue, "123456789");
}

TEST_F(FilterBeforLoadDialog, AnOpenWindowFollowsAProfileLoadAndStaysOpen) {
    settings::joinProfileActivation();
    // Triggering the menu action opens the window visible and not modal.
    mf.mFilterBeforLoadPriceData->trigger();
    ASSERT_TRUE(Forms::isLoaded<frmZZFilterBeforLoadPriceData>());
    frmZZFilterBeforLoadPriceData* w = &window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->value("chkPLPDTickerContainsStringFilterOnOff"), 0);

    const QString path = profileWith([&] {
        mf.PLPDTickerContainsStringFilterOnOff = 1;
        mf.PLPDTickerContainsStringFilterValue = "XY";
    });
    shown.clear();
    ReadSettingsQuintaroMainControl(mf, path);
    ASSERT_TRUE(Forms::isLoaded<frmZZFilterBeforLoadPriceData>());
    // The window is the same object it was before the load, not one that was closed and built
    // again.
    EXPECT_EQ(&window(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->value("chkPLPDTickerContainsStringFilterOnOff"), 1);
    EXPECT_EQ(w->text("txtPLPDTickerContainsStringFilterValue"), "XY");
    // The reader's own texts are those of its chain: the window adds none.
    EXPECT_TRUE(shown.filter("FilterBeforLoadPriceData").isEmpty());
    // A later change of the other control writes over nothing the load brought.
    showTab(*w);
    QTest::keyClicks(w->txtPLPDTickerContainsStringFilterValue, "Z");
    // Typing Z into the text box appends to the loaded "XY" and leaves the loaded on/off value of
    // 1 as it was.
    EXPECT_EQ(mf.PLPDTickerContainsStringFilterOnOff, 1);
    EXPECT_EQ(mf.PLPDTickerContainsStringFilterValue, "XYZ");
}

} // namespace
