// The market viewer's start-up, settings, setting profile and auto-load profile.
#include "market_viewer_fixture.h"
#include "platform/files.h"

namespace {

using MarketViewerSettingsTest = MarketViewerTest;

// On a first start with no auto-load file, the file is created holding the placeholder line, and
// every setting falls back to "Specify", with "*.csv" as the pattern.
TEST_F(MarketViewerSettingsTest, FirstStartCreatesTheAutoLoadFile) {
    viewer.StartUp();
    EXPECT_EQ(readAll(file("AutoLoadProfileVMV.csv")), "Select Auto Load Profile\r\n");
    EXPECT_EQ(viewer.settingProfileText, "Select Auto Load Profile");
    EXPECT_EQ(viewer.settings.historicDataFolder, "Specify");
    EXPECT_EQ(viewer.settings.fileExtension, "*.csv");
    EXPECT_EQ(viewer.settings.exportFileName, "Specify");
    EXPECT_EQ(viewer.settings.importFileName, "Specify");
    EXPECT_EQ(viewer.message, "Tip: Double Click on grid to start pelmoraQuickChart");
    EXPECT_EQ(viewer.grid.text(0, 0), "Symbol");
    EXPECT_EQ(viewer.gridComponents.size(), kMarketViewerColumns);
    EXPECT_FALSE(viewer.controls.stopProcess);
}

// Saving writes four name and value line pairs in a fixed order, and loading reads the same pairs
// back.
TEST_F(MarketViewerSettingsTest, SaveThenLoadRestoresAllFourValues) {
    viewer.settings.historicDataFolder = dataFolder();
    viewer.settings.fileExtension = "*.txt";
    viewer.settings.exportFileName = file("e.csv");
    viewer.settings.importFileName = file("i.csv");
    // The scripted answer is the file name the save dialog returns.
    script.answer(file("profile.csv"));
    viewer.SaveMarketViewerSettings();
    EXPECT_EQ(viewer.message, "Settings SAVED To File for pelmoraMarketViewer");
    QStringList lines;
    ASSERT_TRUE(platform::readLines(file("profile.csv"), lines, platform::kListFileLimit));
    EXPECT_EQ(lines, QStringList({"PelmoraMarketViewerHistoricDataFolder", dataFolder(),
                                  "FileExtensionPelmoraMarketViewer", "*.txt", "ExportFileName",
                                  file("e.csv"), "ImportFileName", file("i.csv")}));

    write("A.txt", priceFile(2));
    // Resetting to defaults first makes "*.txt" below visibly come from the loaded profile, and
    // the file list is filled again with the loaded folder and pattern.
    viewer.LoadMarketViewerDefaults();
    EXPECT_EQ(viewer.settings.fileExtension, "*.csv");
    script.answer(file("profile.csv"));
    viewer.LoadSettings();
    EXPECT_EQ(viewer.settings.historicDataFolder, dataFolder());
    EXPECT_EQ(viewer.settings.fileExtension, "*.txt");
    EXPECT_EQ(viewer.settings.exportFileName, file("e.csv"));
    EXPECT_EQ(viewer.settings.importFileName, file("i.csv"));
    EXPECT_EQ(viewer.fileList.names(), QStringList({"A.txt"}));
    EXPECT_EQ(viewer.message, "Settings Loaded for pelmoraMarketViewer - System Ready");
}

TEST_F(MarketViewerSettingsTest, CancelledDialogsChangeNothing) {
    launcherServices().ErrorBeepOnOff = 1;
    // No answer is scripted, so this dialog and the three after it are cancelled, and each only
    // sets its message.
    viewer.SaveMarketViewerSettings(); // cancelled
    EXPECT_EQ(viewer.message, "Save Settings To File For pelmoraMarketViewer");
    viewer.SelectMarketViewerAutoLoadProfile();
    EXPECT_EQ(viewer.message, "No Auto Load Profile Selected");
    viewer.SetExportFileName();
    EXPECT_EQ(viewer.message, "No Export File Name Selected");
    EXPECT_EQ(viewer.settings.exportFileName, "Specify");
    viewer.SetImportFileName();
    EXPECT_EQ(viewer.message, "No Import File Name Selected");
    script.answer(file("x.csv"));
    viewer.SetImportFileName();
    EXPECT_EQ(viewer.settings.importFileName, file("x.csv"));
}

// The auto-load file holds comma-separated items; the last one, demo.csv, is loaded. That profile
// names only the folder, so the other settings keep their values.
TEST_F(MarketViewerSettingsTest, AutoLoadProfileTakesTheLastItemAndLoadsIt) {
    writeAll(file("demo.csv"),
             ("PelmoraMarketViewerHistoricDataFolder\r\n" + dataFolder() + "\r\n").toLatin1());
    writeAll(file("AutoLoadProfileVMV.csv"), ("nothing.csv," + file("demo.csv") + "\r\n").toLatin1());
    write("A.csv", priceFile(2));
    viewer.StartUp();
    EXPECT_EQ(viewer.settingProfileText, file("demo.csv"));
    EXPECT_EQ(viewer.settings.historicDataFolder, dataFolder());
    EXPECT_EQ(viewer.settings.exportFileName, "Specify"); // not in the profile: left as it was
    EXPECT_EQ(viewer.fileList.names(), QStringList({"A.csv"}));

    script.answer(file("other.csv"));
    viewer.SelectMarketViewerAutoLoadProfile();
    // Choosing a new profile replaces the whole auto-load file with that single path and CRLF.
    EXPECT_EQ(readAll(file("AutoLoadProfileVMV.csv")), (file("other.csv") + "\r\n").toLatin1());
    EXPECT_EQ(viewer.settingProfileText, file("other.csv"));
    EXPECT_EQ(viewer.message, "Auto Load Profile Selected and Saved :" + file("other.csv"));
}

TEST_F(MarketViewerSettingsTest, AMissingFolderKeepsTheListAndThePatternFollows) {
    write("A.csv", priceFile(2));
    write("B.txt", priceFile(2));
    useDataFolder();
    viewer.settings.historicDataFolder = file("gone/");
    viewer.settings.fileExtension = "*.txt";
    // The new folder does not exist, so the list keeps the old folder's files, filtered now with
    // the new pattern.
    viewer.ApplyMarketViewerSettings();
    EXPECT_EQ(viewer.fileList.names(), QStringList({"B.txt"}));
    // Changing the pattern alone filters the list again, and "*.*" shows both files.
    viewer.setFileExtension("*.*");
    EXPECT_EQ(viewer.fileList.names(), QStringList({"A.csv", "B.txt"}));
}

TEST_F(MarketViewerSettingsTest, SelectPathShowsTheChosenFolder) {
    write("A.csv", priceFile(2));
    script.answer(program.path() + "/data");
    viewer.SelectPath();
    // The stored folder equals dataFolder(), the fixture's form of the folder, rather than the raw
    // dialog answer.
    EXPECT_EQ(viewer.settings.historicDataFolder, dataFolder());
    EXPECT_EQ(viewer.fileList.names(), QStringList({"A.csv"}));
    viewer.SelectPath(); // cancelled: nothing changes
    EXPECT_EQ(viewer.settings.historicDataFolder, dataFolder());
}

} // namespace
