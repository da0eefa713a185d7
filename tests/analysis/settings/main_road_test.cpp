// A new user's road: open input data management, pick a folder, see its files listed, save the
// profile as the active one, restart: the folder is still chosen.
#include "analysis/settings/frm_zz_input_data_management.h"
#include "analysis/settings/frm_zz_setting_management.h"
#include "analysis/settings/settings_windows.h"
#include "settings_fixture.h"

namespace {

class MainRoad : public SettingsTest {};

TEST_F(MainRoad, AChosenFolderSurvivesARestart) {
    settings::joinProfileActivation();
    const QString folder = folderWith("my prices", {"SPY.csv", "DIA.csv"});

    settings::showInputDataManagement();
    frmZZInputDataManagement& idm = Forms::get<frmZZInputDataManagement>();
    EXPECT_TRUE(idm.isVisible());
    dialogs.answer(folder);
    QTest::mouseClick(idm.cmdSetHistoricDataFolder, Qt::LeftButton);
    EXPECT_EQ(mf.fileListerBox.names(), QStringList({"DIA.csv", "SPY.csv"}));

    const QString profilePath = file("my profile.csv");
    dialogs.answer(profilePath);
    QTest::mouseClick(idm.saveSettingsButton, Qt::LeftButton);
    QTest::mouseClick(idm.settingsOkButton, Qt::LeftButton);
    EXPECT_FALSE(Forms::isLoaded<frmZZInputDataManagement>());

    settings::showSettingManagement();
    dialogs.answer(profilePath);
    QTest::mouseClick(Forms::get<frmZZSettingManagement>().cmdSelectActiveProfile, Qt::LeftButton);

    // Restart: a new analysis window whose start-up loads the active profile.
    Forms::destroyAll();
    frmZZMainframe& restarted = Forms::get<frmZZMainframe>();
    settings::joinProfileActivation();
    EXPECT_NE(restarted.HistoricDataFolderVSQT, folder + "/");
    restarted.completeStartUp();
    EXPECT_EQ(restarted.HistoricDataFolderVSQT, folder + "/");
    EXPECT_EQ(restarted.fileListerBox.names(), QStringList({"DIA.csv", "SPY.csv"}));
    settings::showInputDataManagement();
    EXPECT_EQ(Forms::get<frmZZInputDataManagement>().text("txtHistoricDataFolderVSQT"), folder + "/");
}

} // namespace
