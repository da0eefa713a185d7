// A new user's road: open input data management from the analysis window, pick a folder, see its
// files listed, save the profile as the active one, restart: the folder is still chosen.
#include "analysis/settings/frm_zz_back_test.h"
#include "analysis/settings/frm_zz_filter_after_load_price_data.h"
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/frm_zz_options.h"
#include "analysis/settings/frm_zz_setting_management.h"
#include "settings_fixture.h"
#include <QAction>

namespace {

// Uses the shared settings fixture with no extra setup.
class MainRoad : public SettingsTest {};

TEST_F(MainRoad, AChosenFolderSurvivesARestart) {
    const QString folder = folderWith("my prices", {"SPY.csv", "DIA.csv"});

    // The menu action opens the window on screen.
    mf.mInputDataManagement->trigger();
    frmZZInputDataManagement& idm = Forms::get<frmZZInputDataManagement>();
    EXPECT_TRUE(idm.isVisible());
    dialogs.answer(folder);
    QTest::mouseClick(idm.cmdSetHistoricDataFolder, Qt::LeftButton);
    EXPECT_EQ(mf.fileListerBox.names(), QStringList({"DIA.csv", "SPY.csv"}));

    const QString profilePath = file("my profile.csv");
    // The same path answers both the save dialog here and the active-profile dialog below.
    dialogs.answer(profilePath);
    QTest::mouseClick(idm.saveSettingsButton, Qt::LeftButton);
    QTest::mouseClick(idm.settingsOkButton, Qt::LeftButton);
    // OK unloads the window, not just hides it.
    EXPECT_FALSE(Forms::isLoaded<frmZZInputDataManagement>());

    mf.mSettingsManagement->trigger();
    dialogs.answer(profilePath);
    QTest::mouseClick(Forms::get<frmZZSettingManagement>().cmdSelectActiveProfile, Qt::LeftButton);

    // Restart: a new analysis window whose start-up loads the active profile.
    Forms::destroyAll();
    frmZZMainframe& restarted = Forms::get<frmZZMainframe>();
    // The folder is not yet known before completeStartUp; reading the active profile happens
    // there.
    EXPECT_NE(restarted.HistoricDataFolderVSQT, folder + "/");
    restarted.completeStartUp();
    EXPECT_EQ(restarted.HistoricDataFolderVSQT, folder + "/");
    // Start-up also points the file list at the loaded folder.
    EXPECT_EQ(restarted.fileListerBox.names(), QStringList({"DIA.csv", "SPY.csv"}));
    restarted.mInputDataManagement->trigger();
    EXPECT_EQ(Forms::get<frmZZInputDataManagement>().text("txtHistoricDataFolderVSQT"), folder + "/");
}

// The window when it is loaded, else nullptr.
template <class W> settings::SettingsDialog* loadedWindow() {
    // isLoaded is checked first, since Forms::get would load the form.
    return Forms::isLoaded<W>() ? &Forms::get<W>() : nullptr;
}

// The form's object name, a pointer to the menu action member, and a probe for the loaded form.
struct MenuCase {
    const char* window;
    QAction* frmZZMainframe::*entry;
    settings::SettingsDialog* (*loaded)();
};

TEST_F(MainRoad, TheMenuEntriesOpenTheirWindowsModeless) {
    const MenuCase cases[] = {
        {"frmZZSettingManagement", &frmZZMainframe::mSettingsManagement,
         &loadedWindow<frmZZSettingManagement>},
        {"frmZZInputDataManagement", &frmZZMainframe::mInputDataManagement,
         &loadedWindow<frmZZInputDataManagement>},
        {"frmZZBackTest", &frmZZMainframe::mBackTest, &loadedWindow<frmZZBackTest>},
        {"frmZZOptions", &frmZZMainframe::mOptions, &loadedWindow<frmZZOptions>},
        {"frmZZFilterAfterLoadPriceData", &frmZZMainframe::mFilterAfterLoadPriceData,
         &loadedWindow<frmZZFilterAfterLoadPriceData>},
    };
    for (const MenuCase& c : cases) {
        QAction* entry = mf.*c.entry;
        ASSERT_TRUE(entry->isEnabled()) << c.window;
        // No case's form is loaded before its action is triggered.
        EXPECT_EQ(c.loaded(), nullptr) << c.window;
        entry->trigger();
        settings::SettingsDialog* w = c.loaded();
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_EQ(w->objectName(), c.window);
        EXPECT_TRUE(w->isVisible()) << c.window;
        // Each window opens modeless.
        EXPECT_FALSE(w->isModal()) << c.window;
        // A loaded window is only brought into view, not refreshed.
        entry->trigger();
        EXPECT_EQ(c.loaded(), w) << c.window;
    }
    // The back test window is loaded from the loop above, so a changed variable and a second
    // trigger leave its box text unchanged.
    const QString before = Forms::get<frmZZBackTest>().text("txtBacktestTradingEquityInPts");
    mf.BacktestTradingEquityInPts = 5;
    mf.mBackTest->trigger();
    EXPECT_EQ(Forms::get<frmZZBackTest>().text("txtBacktestTradingEquityInPts"), before);
}

} // namespace
