/*
 * Tests the input data management settings window, which is built from its dialog table and loaded
 * through Forms::get against the fixture's variables in mf. Loading copies the variables into the
 * controls without writing any of them back. Editing a control writes its variable at once; the
 * days-to-analyse box is kept at 1 or more, and it beeps when it raises a value. The historic data
 * folder is set only through the folder picker, which stores the path with a trailing slash and
 * points mf.fileListerBox at it. Beeps are counted across steps, so several tests reset the count
 * just before the step they measure.
 */
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/settings_controls.h"
#include "settings_fixture.h"
#include <QGroupBox>

namespace {

// The fixture's window() goes through Forms::get, so the form is built on first use and is not
// shown by that alone.
class InputDataManagement : public SettingsTest {
protected:
    frmZZInputDataManagement& window() { return Forms::get<frmZZInputDataManagement>(); }
};

TEST_F(InputDataManagement, TheWindowAsTheTableBuildsIt) {
    // The table is checked before the window is built from it; on failure the joined message lists
    // each problem.
    const settings::DialogSpec& spec = frmZZInputDataManagement::dialogSpec();
    EXPECT_TRUE(settings::tableProblems(spec).isEmpty())
        << settings::tableProblems(spec).join("; ").toStdString();
    frmZZInputDataManagement& w = window();
    // The window reports no table entries that it left unhandled.
    EXPECT_TRUE(w.unhandledSpecials().isEmpty());
    EXPECT_EQ(w.windowTitle(), "Input Data Management");
    // ASSERT rather than EXPECT, since the tabText calls below read indexes 1 and 2.
    ASSERT_EQ(w.SSTab1->count(), 3);
    EXPECT_EQ(w.SSTab1->tabText(0), "Input Data Management");
    EXPECT_EQ(w.SSTab1->tabText(1), "Data Manipulation");
    EXPECT_EQ(w.SSTab1->tabText(2), "Other");
    // The three shared buttons keep a distinct object name in each window, ending in IDM here.
    EXPECT_EQ(w.settingsOkButton->objectName(), "cmdSettingsOKIDM");
    EXPECT_EQ(w.okAndApplyButton->objectName(), "cmdOKandApplySettingIDM");
    EXPECT_EQ(w.saveSettingsButton->objectName(), "cmdSaveSettingIDM");
    EXPECT_EQ(w.cmdSetHistoricDataFolder->text(), "Select Path");
    EXPECT_EQ(w.cmdSetHistoricDataFolder->toolTip(), "Select Historic Data Folder");
    EXPECT_EQ(w.control("lbltxtHistoricDataFolder")->toolTip(), "Shows selected Historic Data Folder");
    EXPECT_TRUE(w.txtHistoricDataFolderVSQT->isReadOnly());

    // The fixed file layout is told, not edited.
    EXPECT_EQ(w.text("txtInputDataTabDeliminator"), ",");
    // Compared as text, so the leading zeros are part of what the box shows.
    EXPECT_EQ(w.text("txtDataTabsPerLine"), "006");
    for (const char* name : {"chkInputDataContainsHeader", "txtInputDataTabDeliminator", "txtDataTabsPerLine",
                             "freSplitDedection"})
        EXPECT_FALSE(w.control(name)->isEnabled()) << name;
    // The converter switch is disabled as well, though it sits outside the fixed layout group.
    EXPECT_FALSE(w.control("chkSplitDedectionConverterQTOnOff")->isEnabled());
    EXPECT_TRUE(w.control<QLabel>("Label32")->text().startsWith("Important Note: If you have other then"));

    // The drop-down entries come from a static list of 68: "1" to "20" in steps of one (index 19
    // is "20"), then a jump to "25" at index 20, ending at "35000".
    const QStringList entries = frmZZInputDataManagement::periodsToAnalyseEntries();
    // ASSERT so that the index reads below stay in range.
    ASSERT_EQ(entries.size(), 68);
    EXPECT_EQ(entries.first(), "1");
    EXPECT_EQ(entries[19], "20");
    EXPECT_EQ(entries[20], "25");
    EXPECT_EQ(entries.last(), "35000");
    EXPECT_EQ(w.txtPeriodenToAnalyse->count(), 68);
}

TEST_F(InputDataManagement, OpeningShowsTheVariables) {
    // The variables are set before the first window() call, because the window copies them only
    // when it is loaded.
    mf.HistoricDataFileExtension = ".txt";
    mf.PeriodenToAnalyseOnOff = 0;
    mf.PeriodenToAnalyse = 250.5;
    mf.InputDateDeliminator = "-";
    mf.VolumeZeroValue = 0.25;
    mf.FileLoaderConvertDayDateOnOff = 1;
    frmZZInputDataManagement& w = window();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.text("txtHistoricDataFileExtension"), ".txt");
    // The folder variable was not set here, so the box shows its starting value "Specify".
    EXPECT_EQ(w.text("txtHistoricDataFolderVSQT"), "Specify");
    EXPECT_EQ(w.value("chkPeriodenToAnalyseOnOff"), 0);
    // A fractional value is shown as stored, so 250.5 appears as "250.5".
    EXPECT_EQ(w.text("txtPeriodenToAnalyse"), "250.5");
    EXPECT_EQ(w.text("txtDateDeliminator"), "-");
    EXPECT_EQ(w.text("txtVolumeZeroValue"), "0.25");
    EXPECT_EQ(w.value("chkFileLoaderConvertDayDateOnOff"), 1);
    // Showing changed no variable.
    EXPECT_EQ(mf.PeriodenToAnalyse, 250.5);
    EXPECT_EQ(mf.HistoricDataFolderVSQT, "Specify");
}

TEST_F(InputDataManagement, AMissingFolderLeavesTheFileListAndBeepsTwice) {
    // The list first points at a real folder, so the test can see that the failed folder change
    // does not replace it.
    const QString listed = folderWith("listed", {"X.csv"});
    mf.fileListerBox.setPath(listed);
    // "Specify" names no existing folder, so loading takes the missing-folder path.
    mf.HistoricDataFolderVSQT = "Specify";
    window();
    // The folder box's change, then the folder service's beep for the missing folder.
    EXPECT_EQ(beeps(), 2u);
    EXPECT_EQ(mf.fileListerBox.names(), QStringList({"X.csv"}));

    // Unloading lets the next window() call load the form afresh and repeat the folder check with
    // the beep switch off.
    Forms::unload<frmZZInputDataManagement>();
    launcherServices().BeepOnOff = 0;
    platform::resetBeepCount();
    window();
    // With launcherServices().BeepOnOff at 0, the same load counts one beep instead of two.
    EXPECT_EQ(beeps(), 1u);
}

TEST_F(InputDataManagement, AnExistingFolderIsShownInTheFileList) {
    const QString folder = folderWith("prices", {"MSFT.csv", "AAPL.csv"});
    mf.HistoricDataFolderVSQT = folder + "/";
    frmZZInputDataManagement& w = window();
    EXPECT_EQ(w.text("txtHistoricDataFolderVSQT"), folder + "/");
    // The names come back in sorted order, with AAPL.csv before MSFT.csv, whatever order they were
    // given in.
    EXPECT_EQ(mf.fileListerBox.names(), QStringList({"AAPL.csv", "MSFT.csv"}));
    EXPECT_EQ(beeps(), 1u) << "only the folder box's change beeps";
}

TEST_F(InputDataManagement, ChoosingAFolderFillsTheFileList) {
    const QString folder = folderWith("chosen", {"IBM.csv", "DIA.csv"});
    frmZZInputDataManagement& w = window();
    showTab(w);
    // Loading the window already beeps once, so the count is reset so that only the folder pick is
    // measured.
    platform::resetBeepCount();
    // The next dialog asked for returns this folder.
    dialogs.answer(folder);
    QTest::mouseClick(w.cmdSetHistoricDataFolder, Qt::LeftButton);

    // ASSERT so that dialogAt(dialogs, 0) reads an existing call.
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "folder");
    EXPECT_EQ(dialogAt(dialogs, 0).text, "Select Folder For The Historic Datas");
    // The picked path is stored with "/" appended.
    EXPECT_EQ(mf.HistoricDataFolderVSQT, folder + "/");
    EXPECT_EQ(w.text("txtHistoricDataFolderVSQT"), folder + "/");
    EXPECT_EQ(beeps(), 1u);
    EXPECT_EQ(mf.fileListerBox.names(), QStringList({"DIA.csv", "IBM.csv"}));
    // The list widget holds the same two entries as the file list it shows.
    EXPECT_EQ(mf.FileListerBox->count(), 2);
    // Picking a folder leaves the window open.
    EXPECT_TRUE(w.isVisible());
}

TEST_F(InputDataManagement, CancellingTheFolderPickerChangesNothing) {
    const QString listed = folderWith("listed", {"X.csv"});
    mf.fileListerBox.setPath(listed);
    frmZZInputDataManagement& w = window();
    platform::resetBeepCount();
    dialogs.cancel();
    // The click handler is called directly, so the window need not be on screen.
    w.cmdSetHistoricDataFolder_Click();
    EXPECT_EQ(mf.HistoricDataFolderVSQT, "Specify");
    EXPECT_EQ(w.text("txtHistoricDataFolderVSQT"), "Specify");
    EXPECT_EQ(mf.fileListerBox.names(), QStringList({"X.csv"}));
    // Nothing changed, so not even the folder box's beep is heard.
    EXPECT_EQ(beeps(), 0u);
}

TEST_F(InputDataManagement, TheDaysToAnalyseNeverGoBelowOne) {
    // One typed text, what the box then shows, the stored variable, and the number of beeps.
    struct Case {
        const char* typed;
        const char* shown;
        double stored;
        uint64_t beeps;
    };
    // Any number below 1 (for example "0", "-5" or "0.5") is rewritten to "1" and stored as 1,
    // with one beep. Text that is not a plain number ("", "abc", "1,5") stays in the box and
    // leaves the variable at 300. " 7 " is stored as 7, while the box keeps the spaces.
    const Case cases[] = {
        {"0", "1", 1, 1},       {"-5", "1", 1, 1},      {"0.5", "1", 1, 1}, {"1", "1", 1, 0},
        {"1.5", "1.5", 1.5, 0}, {"250", "250", 250, 0}, {"", "", 300, 0},   {"abc", "abc", 300, 0},
        {"1,5", "1,5", 300, 0}, {" 7 ", " 7 ", 7, 0},
    };
    frmZZInputDataManagement& w = window();
    for (const Case& c : cases) {
        // Each case starts from 300, refreshed into the controls, so an unparsable text can be
        // seen to leave the variable alone.
        mf.PeriodenToAnalyse = 300;
        w.SettingInputDataManagementMainControl();
        // The reset comes after the refresh, so only the typed text's beeps are counted.
        platform::resetBeepCount();
        w.setText("txtPeriodenToAnalyse", c.typed);
        EXPECT_EQ(w.text("txtPeriodenToAnalyse"), c.shown) << c.typed;
        EXPECT_EQ(mf.PeriodenToAnalyse, c.stored) << c.typed;
        EXPECT_EQ(beeps(), c.beeps) << c.typed;
    }
}

TEST_F(InputDataManagement, TypingAndChoosingTheDaysToAnalyse) {
    frmZZInputDataManagement& w = window();
    showTab(w);
    QComboBox* box = w.txtPeriodenToAnalyse;
    box->lineEdit()->clear();
    EXPECT_EQ(mf.PeriodenToAnalyse, 300) << "clearing the box changes nothing";
    platform::resetBeepCount();
    // A single "0" key is enough for the box to turn its text into "1".
    QTest::keyClicks(box->lineEdit(), "0");
    EXPECT_EQ(box->currentText(), "1");
    EXPECT_EQ(mf.PeriodenToAnalyse, 1);
    EXPECT_EQ(beeps(), 1u);

    const int i = box->findText("250");
    ASSERT_GE(i, 0);
    box->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so the signal a user's choice would send is emitted
    // by hand.
    emit box->activated(i);
    EXPECT_EQ(mf.PeriodenToAnalyse, 250);
    // Choosing 250 adds no beep; the count stays at the one from the typed "0".
    EXPECT_EQ(beeps(), 1u);
}

TEST_F(InputDataManagement, TextsAreStoredAsTyped) {
    frmZZInputDataManagement& w = window();
    // Each text, including the empty one and "; " with its space, is stored exactly as set in both
    // variables.
    for (const char* text : {"", ".", "; ", ".prn"}) {
        w.setText("txtHistoricDataFileExtension", text);
        w.setText("txtDateDeliminator", text);
        EXPECT_EQ(mf.HistoricDataFileExtension, text);
        EXPECT_EQ(mf.InputDateDeliminator, text);
    }
    w.setText("txtVolumeZeroValue", "12,5");
    EXPECT_EQ(mf.VolumeZeroValue, 1);
    w.setText("txtVolumeZeroValue", "12.5");
    EXPECT_EQ(mf.VolumeZeroValue, 12.5);
    // A check box value of 0 is written straight through to its variable.
    w.setValue("chkFileLoaderConvertDayDateOnOff", 0);
    EXPECT_EQ(mf.FileLoaderConvertDayDateOnOff, 0);
    w.setValue("chkPeriodenToAnalyseOnOff", 0);
    EXPECT_EQ(mf.PeriodenToAnalyseOnOff, 0);
}

TEST_F(InputDataManagement, TheFolderBoxTakesNoTypingAndItsLabelsBeep) {
    frmZZInputDataManagement& w = window();
    showTab(w);
    // The box is read-only, so typed keys change neither its text nor the variable.
    QTest::keyClicks(w.txtHistoricDataFolderVSQT, "x");
    EXPECT_EQ(w.text("txtHistoricDataFolderVSQT"), "Specify");
    EXPECT_EQ(mf.HistoricDataFolderVSQT, "Specify");

    // The date and volume labels sit on the second tab, index 1.
    showTab(w, 1);
    platform::resetBeepCount();
    // Each of these two labels beeps once when clicked.
    QTest::mouseClick(w.control("lblDateDeliminator"), Qt::LeftButton);
    QTest::mouseClick(w.control("lblVolumeZeroValue"), Qt::LeftButton);
    EXPECT_EQ(beeps(), 2u);
    // Label67 does not beep, so the count stays at 2.
    QTest::mouseClick(w.control("Label67"), Qt::LeftButton);
    EXPECT_EQ(beeps(), 2u);
}

} // namespace
