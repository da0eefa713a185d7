/*
 * Checks the After Load Data Filter settings window, which is built from its table. The table must
 * have no problems and 25 rows with a refresh, and the window must show its tabs, buttons, texts
 * and two period-count combo boxes that offer the same 518-entry list. Opening the window shows
 * the variables, including ones whose control names differ from them. A choice, typed text or a
 * date reaches mf, typing stops at a box's limit, and the shown-only controls cannot change the
 * profile. A profile load unloads the window and keeps the newest date out of the load.
 */
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/settings/settings_controls.h"
#include "analysis/settings/settings_windows.h"
#include "settings_fixture.h"
#include <QGroupBox>

namespace {

class FilterAfterLoadDialog : public SettingsTest {
protected:
    frmZZFilterAfterLoadPriceData& window() { return Forms::get<frmZZFilterAfterLoadPriceData>(); }
};

TEST_F(FilterAfterLoadDialog, TheWindowAsTheTableBuildsIt) {
    const settings::DialogSpec& spec = frmZZFilterAfterLoadPriceData::dialogSpec();
    EXPECT_TRUE(settings::tableProblems(spec).isEmpty())
        << settings::tableProblems(spec).join("; ").toStdString();
    // Only rows whose refresh is greater than 0 are counted.
    int bound = 0;
    for (const settings::ControlRow& row : spec.rows)
        bound += row.refresh > 0 ? 1 : 0;
    EXPECT_EQ(bound, 25);

    frmZZFilterAfterLoadPriceData& w = window();
    EXPECT_EQ(w.windowTitle(), "After Load Data Filter");
    // ASSERT so that tab 9, the last of the ten, can be read.
    ASSERT_EQ(w.SSTab1->count(), 10);
    EXPECT_EQ(w.SSTab1->tabText(4), "Filter 5");
    EXPECT_EQ(w.SSTab1->tabText(9), ".");
    EXPECT_EQ(w.settingsOkButton->objectName(), "cmdOKFilterAfterLoadPriceData");
    EXPECT_EQ(w.okAndApplyButton->objectName(), "cmdOKandApplyFilterAfterLoadPriceData");
    EXPECT_EQ(w.saveSettingsButton->objectName(), "cmdSaveSettingsFilterAfterLoadPriceData");
    EXPECT_EQ(w.control<QLabel>("Label1")->text(), "Maximum Perioden Counter Filter Value");
    EXPECT_EQ(w.control<QLabel>("lblALPDNewestDataDateValidationFilterValue")->toolTip(),
              "Newest Date in Data Must Be ... (Value is not saved to the profile setting, due dynamic = "
              "Today - 1)");
    EXPECT_EQ(w.control<QGroupBox>("freNewestDateValidationFilter")->toolTip(),
              "Checks the newest date value in the data. If no match, the file is not processed.");
    // Text1 holds the fixed text "13"; its row binds no variable to show.
    EXPECT_EQ(w.control<QLineEdit>("Text1")->text(), "13");
}

TEST_F(FilterAfterLoadDialog, BothPeriodCounterBoxesOfferTheSameList) {
    const QStringList entries = frmZZFilterAfterLoadPriceData::periodCounterEntries();
    // Spot checks along the list: 1 to 10 at indices 0 to 9, steps of 10 from index 10 up to 90 at
    // index 17, steps of 100 from 100 at index 18, 1000 at index 27, and 50000 as the last entry
    // at index 517.
    ASSERT_EQ(entries.size(), 518);
    EXPECT_EQ(entries.mid(0, 11), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20"}));
    EXPECT_EQ(entries.mid(17, 3), QStringList({"90", "100", "200"}));
    EXPECT_EQ(entries.mid(26, 3), QStringList({"900", "1000", "1100"}));
    EXPECT_EQ(entries.last(), "50000");
    frmZZFilterAfterLoadPriceData& w = window();
    for (QComboBox* box :
         {w.txtALPDPeriodenCounterMinimumFilterValue, w.txtALPDPeriodenCounterMaximumFilterValue}) {
        ASSERT_EQ(box->count(), 518) << box->objectName().toStdString();
        EXPECT_EQ(box->itemText(517), "50000");
    }
}

TEST_F(FilterAfterLoadDialog, OpeningShowsTheVariables) {
    mf.ALPDPeriodenCounterMinimumFilterValue = 250;
    mf.ALPDNewestDataDateValidationFilterValue = vb::dateSerial(2005, 1, 10);
    // Opening shows the longer value whole and leaves the variable untouched.
    mf.TradeAbleProMethodeFilterValue = 5.123456; // longer than the box lets the user type
    mf.RemeetingFilterOnOff = 1;
    mf.ALPDVolumeFilterOnOff = 1;
    mf.ALPDFilterVolumeTimeSpan = 21;
    frmZZFilterAfterLoadPriceData& w = window();
    EXPECT_EQ(w.text("txtALPDPeriodenCounterMinimumFilterValue"), "250");
    EXPECT_EQ(w.text("txtALPDNewestDataDateValidationFilterValue"), "10.01.2005");
    EXPECT_EQ(w.text("txtTradeAbleProMethodeFilterValue"), "5.123456");
    EXPECT_EQ(mf.TradeAbleProMethodeFilterValue, 5.123456);
    EXPECT_EQ(w.value("chkRemeetingFilterOnOff"), 1);
    // The check box chkVolumeCheckerOnOff shows ALPDVolumeFilterOnOff, and
    // txtActionVolumeTimePeriodeCover shows ALPDFilterVolumeTimeSpan.
    EXPECT_EQ(w.value("chkVolumeCheckerOnOff"), 1);
    EXPECT_EQ(w.text("txtActionVolumeTimePeriodeCover"), "21");
}

TEST_F(FilterAfterLoadDialog, ChoosingAndTypingAPeriodCount) {
    frmZZFilterAfterLoadPriceData& w = window();
    showTab(w);
    QComboBox* box = w.txtALPDPeriodenCounterMaximumFilterValue;
    const int i = box->findText("2000");
    ASSERT_GE(i, 0);
    box->setCurrentIndex(i);
    // setCurrentIndex on its own does not emit activated, so the test emits activated by hand, as
    // a user's choice would.
    emit box->activated(i);
    EXPECT_EQ(mf.ALPDPeriodenCounterMaximumFilterValue, 2000);
    box->lineEdit()->clear();
    // The editable box's line edit writes what is typed directly, with no choice from the list
    // needed.
    QTest::keyClicks(box->lineEdit(), "2500");
    EXPECT_EQ(mf.ALPDPeriodenCounterMaximumFilterValue, 2500);
}

TEST_F(FilterAfterLoadDialog, TheNewestDateTakesOnlyTextsThatAreDates) {
    frmZZFilterAfterLoadPriceData& w = window();
    const vb::DateSerial before = mf.ALPDNewestDataDateValidationFilterValue;
    shown.clear();
    platform::resetBeepCount();
    // A text that is not a date is refused silently: the fixture's shown list stays empty and no
    // beep is counted.
    w.setText("txtALPDNewestDataDateValidationFilterValue", "yesterday");
    EXPECT_EQ(mf.ALPDNewestDataDateValidationFilterValue, before);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(beeps(), 0u);
    w.setText("txtALPDNewestDataDateValidationFilterValue", "03.02.2006");
    EXPECT_EQ(mf.ALPDNewestDataDateValidationFilterValue, vb::dateSerial(2006, 2, 3));
}

TEST_F(FilterAfterLoadDialog, TypingStopsAtTheBoxesLimits) {
    frmZZFilterAfterLoadPriceData& w = window();
    showTab(w, 3);
    QLineEdit* box = w.txtTradeAbleProMethodeFilterValue;
    box->clear();
    // The eighth character is refused by the box's length limit, so both the text and the variable
    // stop at 1.23456.
    QTest::keyClicks(box, "1.234567");
    EXPECT_EQ(box->text(), "1.23456");
    EXPECT_EQ(mf.TradeAbleProMethodeFilterValue, 1.23456);
}

TEST_F(FilterAfterLoadDialog, ShownOnlyControlsCannotBeChanged) {
    frmZZFilterAfterLoadPriceData& w = window();
    for (const char* name : {"chkRemeetingFilterOnOff", "txtClosekRemeetingFilterValue", "Label4",
                             "chkFilterOnOffBestAvgPercentMove", "Check1", "Check2", "Check3", "Text1"})
        EXPECT_FALSE(w.control(name)->isEnabled()) << name;
    // None of these controls has a special rule left unhandled.
    EXPECT_TRUE(w.unhandledSpecials().isEmpty());
    const QStringList before = profile::profileLines(mf);
    w.setValue("Check2", 1);
    w.setText("Text1", "7");
    // Writing to the disabled Check2 and Text1 changes no line of the profile.
    EXPECT_EQ(profile::profileLines(mf), before);
}

TEST_F(FilterAfterLoadDialog, AProfileLoadRefreshesItAndLeavesTheNewestDateAlone) {
    settings::joinProfileActivation();
    const vb::DateSerial newest = mf.ALPDNewestDataDateValidationFilterValue;
    const mainframe::MainframeVariables before = mf;
    mf.RemeetingFilterOnOff = 1;
    mf.ClosekRemeetingFilterValue = 61;
    mf.ALPDNewestDataDateValidationFilterValue = vb::dateSerial(1999, 9, 9);
    const QString path = file("filters.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    // Assigning through the base reference copies back only the variables part of the fixture's
    // mf, so the profile file holds the changed values while mf is back to before.
    static_cast<mainframe::MainframeVariables&>(mf) = before;

    frmZZFilterAfterLoadPriceData& w = window();
    EXPECT_EQ(w.value("chkRemeetingFilterOnOff"), 0);
    ReadSettingsQuintaroMainControl(mf, path);
    // The profile carried 1999-09-09, but the load keeps the newest date that mf had before the
    // file was written.
    EXPECT_EQ(mf.ALPDNewestDataDateValidationFilterValue, newest);
    // The load unloads the window, so the window taken next is built new and shows the loaded
    // values.
    EXPECT_FALSE(Forms::isLoaded<frmZZFilterAfterLoadPriceData>());
    frmZZFilterAfterLoadPriceData& again = window();
    EXPECT_EQ(again.value("chkRemeetingFilterOnOff"), 1);
    EXPECT_EQ(again.text("txtClosekRemeetingFilterValue"), "61");
}

} // namespace
