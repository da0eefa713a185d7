/*
 * Tests the commands that pick and load profiles. SelectAutoLoadProfileMainControl writes the
 * chosen profile path into the auto-load file in the program folder. AutoLoadProfileMainControl
 * reads the last item of that file at start-up and loads that profile, and LoadSettings loads a
 * profile chosen in a dialog. Each test writes source profiles with the writer and scripts the
 * dialog answers. It then checks the window's variables, the auto-load file's bytes, the texts
 * sent to the setting management box, the status messages and the beeps.
 */
#include "analysis/profile/profile_load_commands.h"
#include "analysis/profile/profile_writer.h"
#include "common/file_services.h"
#include "profile_fixture.h"
#include <QFile>

class ProfileLoadCommands : public ProfileTest {
protected:
    ProfileLoadCommands() {
        // Replaces the activation hook that fills the setting management box. Each test then sees
        // exactly the texts the commands sent there.
        profile::profileActivation().txtAutoLoadProfile = [this](const QString& t) {
            settingManagementBox << t;
        };
    }
    // A saved profile whose ticker is `ticker` and which runs GO ... for all at start.
    QString savedProfile(const QString& name, const QString& ticker) {
        frmZZMainframe source;
        source.TickerName = ticker;
        source.ExecuteGoForAllOnOff = 1;
        // An AutoLoadProfile value unlike any path lets tests tell whether loading replaced the
        // remembered path with the profile's own value.
        source.AutoLoadProfile = "named in the profile";
        const QString path = file(name);
        // EXPECT rather than ASSERT, because gtest allows ASSERT only in functions that return
        // void.
        EXPECT_TRUE(writeAnalysisProfile(source, path));
        return path;
    }
    QStringList settingManagementBox;
};

TEST_F(ProfileLoadCommands, StartUpWithoutTheAutoLoadFileCreatesIt) {
    const QString autoLoad = folder.path() + "/AutoLoadProfileVSQT.csv";
    EXPECT_EQ(autoLoadProfileFilePath(), autoLoad);
    // Asserting the file is absent forces the branch that creates it.
    ASSERT_FALSE(QFile::exists(autoLoad));
    const mainframe::MainframeVariables before = mf;

    // The start-up passes the switch as the defaults left it.
    AutoLoadProfileMainControl(mf, mf.LoadOnStartUpProfileOnOff);

    // The missing file is created holding the placeholder line with a CRLF ending. The placeholder
    // becomes both the variable and the box text.
    EXPECT_EQ(readAll(autoLoad), QByteArray("Select Auto Load Profile\r\n"));
    EXPECT_EQ(mf.AutoLoadProfile, "Select Auto Load Profile");
    EXPECT_EQ(settingManagementBox, QStringList({"Select Auto Load Profile"}));
    EXPECT_EQ(mf.TickerName, before.TickerName);
    // Only the start message appears, with no completion message, because no profile was loaded.
    EXPECT_EQ(shown, QStringList({"Auto Load Profile Main Control calculation ..."}));
}

TEST_F(ProfileLoadCommands, AFifoNamedAsTheAutoLoadFileDoesNotBlockTheStartUp) {
    // A FIFO under the file's name is neither a regular file nor readable without a writer. The
    // test passes only if the command returns, reports the creator error and falls back to the
    // placeholder.
    ASSERT_TRUE(makeFifo(autoLoadProfileFilePath()));
    AutoLoadProfileMainControl(mf, mf.LoadOnStartUpProfileOnOff);
    EXPECT_EQ(mf.AutoLoadProfile, "Select Auto Load Profile");
    EXPECT_EQ(dialogs.messages(), QStringList({kFileCreatorError}));
}

TEST_F(ProfileLoadCommands, AChoiceTheDiskRefusesKeepsTheAutoLoadFile) {
    const QString before = savedProfile("before.csv", "SPY");
    writeAll(autoLoadProfileFilePath(), platform::toFileBytes(before + "\r\n"));
    dialogs.answer(savedProfile("after.csv", "QQQ"));
    {
        // The zero size limit makes any write fail. Leaving the scope lifts the limit before the
        // file is read back.
        ScopedZeroFileSizeLimit full;
        SelectAutoLoadProfileMainControl(mf);
    }
    // The refused write leaves the previous bytes intact rather than truncating the file.
    EXPECT_EQ(readAll(autoLoadProfileFilePath()), platform::toFileBytes(before + "\r\n"));
    EXPECT_EQ(dialogs.messages(), QStringList({kFileCreatorError}));
}

TEST_F(ProfileLoadCommands, StartUpLoadsTheProfileTheAutoLoadFileNames) {
    const QString profilePath = savedProfile("start.csv", "SPY");
    writeAll(autoLoadProfileFilePath(), platform::toFileBytes(profilePath + "\r\n"));

    AutoLoadProfileMainControl(mf, mf.LoadOnStartUpProfileOnOff);

    EXPECT_EQ(mf.TickerName, "SPY");
    EXPECT_EQ(mf.ExecuteGoForAllOnOff, 1);
    // The profile carries its own AutoLoadProfile, which replaces the path; the file stays.
    EXPECT_EQ(settingManagementBox, QStringList({profilePath}));
    EXPECT_EQ(mf.AutoLoadProfile, "named in the profile");
    // Loading leaves the auto-load file's bytes untouched.
    EXPECT_EQ(readAll(autoLoadProfileFilePath()), platform::toFileBytes(profilePath + "\r\n"));
    EXPECT_EQ(shown.front(), "Auto Load Profile Main Control calculation ...");
    EXPECT_EQ(shown.back(), "Auto Load Profile Main Control calculation, completed");
}

TEST_F(ProfileLoadCommands, TheLastItemOfTheAutoLoadFileCounts) {
    const QString first = savedProfile("first.csv", "AAA");
    const QString second = savedProfile("second.csv", "BBB");
    struct Case {
        QString content;
        QString ticker;
        QString autoLoadProfile;
    };
    // Only the last item decides: with two lines, the second profile loads. An empty file or the
    // placeholder loads nothing, so the default ticker stays.
    const Case cases[] = {
        {first + "\r\n" + second + "\r\n", "BBB", second},
        {"\"" + file("a,b.csv") + "\"\r\n", "DIA", file("a,b.csv")}, // quoted: one item, file missing
        {"", "DIA", ""},
        {"Select Auto Load Profile\r\n", "DIA", "Select Auto Load Profile"},
    };
    for (const Case& c : cases) {
        frmZZMainframe window;
        settingManagementBox.clear();
        writeAll(autoLoadProfileFilePath(), platform::toFileBytes(c.content));
        AutoLoadProfileMainControl(window, 1);
        EXPECT_EQ(window.TickerName, c.ticker) << c.content.toStdString();
        EXPECT_EQ(settingManagementBox, QStringList({c.autoLoadProfile})) << c.content.toStdString();
        // AutoLoadProfile is checked only where no profile loaded, because a loaded profile
        // replaces it with its own value.
        if (c.ticker == "DIA") {
            EXPECT_EQ(window.AutoLoadProfile, c.autoLoadProfile);
        }
    }
}

TEST_F(ProfileLoadCommands, SwitchOffDoesNothing) {
    AutoLoadProfileMainControl(mf, 0);
    // With the switch at 0, the file is not even created and no status message appears.
    EXPECT_FALSE(QFile::exists(autoLoadProfileFilePath()));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ProfileLoadCommands, LoadSettingsReadsTheChosenProfile) {
    const QString path = savedProfile("chosen.csv", "QQQ");
    dialogs.answer(path);
    LoadSettings(mf);
    EXPECT_EQ(mf.TickerName, "QQQ");
    // The loaded profile's path is stored in RWFTModelName.
    EXPECT_EQ(mf.RWFTModelName, path);
    EXPECT_EQ(shown.front(), "Load settings ...");
    EXPECT_EQ(shown.back(), "Load settings, completed");
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).kind, "open");
    EXPECT_EQ(dialogAt(dialogs, 0).text, "Load Setting Profile");
    // The filter joins its description and pattern with "|".
    EXPECT_EQ(dialogAt(dialogs, 0).filter, "Select Setting Profile File|*.csv");
}

TEST_F(ProfileLoadCommands, LoadSettingsCancelled) {
    dialogs.cancel();
    LoadSettings(mf);
    // Cancelling leaves RWFTModelName at its default, shows one message and beeps once.
    EXPECT_EQ(mf.RWFTModelName, "Specify");
    EXPECT_EQ(shown, QStringList({"Load settings ...", "No Settings Loaded"}));
    EXPECT_EQ(platform::beepCount(), 1u);
}

TEST_F(ProfileLoadCommands, SelectActiveProfileThenRestart) {
    const QString path = savedProfile("active.csv", "EEM");
    dialogs.answer(path);
    SelectAutoLoadProfileMainControl(mf);
    EXPECT_EQ(readAll(autoLoadProfileFilePath()), platform::toFileBytes(path + "\r\n"));
    EXPECT_EQ(mf.AutoLoadProfile, path);
    EXPECT_EQ(settingManagementBox, QStringList({path}));
    EXPECT_EQ(mf.lblMessage->text(), "Auto Load Profile Selected :" + path);
    EXPECT_EQ(mf.TickerName, "DIA"); // chosen, not read

    // A fresh window stands for a restart: it reads the file that the selection wrote.
    frmZZMainframe restarted;
    AutoLoadProfileMainControl(restarted, restarted.LoadOnStartUpProfileOnOff);
    EXPECT_EQ(restarted.TickerName, "EEM");
    EXPECT_EQ(restarted.ExecuteGoForAllOnOff, 1);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogAt(dialogs, 0).text, "Select Auto Load Profile");
    EXPECT_EQ(dialogAt(dialogs, 0).filter, "Select Auto Load Profile|*.csv");
}

TEST_F(ProfileLoadCommands, APathWithACommaComesBackWhole) {
    const QString path = savedProfile("with, comma.csv", "XLF");
    dialogs.answer(path);
    SelectAutoLoadProfileMainControl(mf);
    frmZZMainframe restarted;
    AutoLoadProfileMainControl(restarted, 1);
    // The whole path, comma included, reaches the reader as one item, so the profile is found.
    EXPECT_EQ(restarted.TickerName, "XLF");
}

TEST_F(ProfileLoadCommands, SelectActiveProfileCancelled) {
    writeAll(autoLoadProfileFilePath(), "/old/profile.csv\r\n");
    dialogs.cancel();
    SelectAutoLoadProfileMainControl(mf);
    // Cancelling leaves the old file bytes untouched.
    EXPECT_EQ(readAll(autoLoadProfileFilePath()), QByteArray("/old/profile.csv\r\n"));
    // The cancel message is shown twice, each time with its own beep, as the count of two shows.
    EXPECT_EQ(shown, QStringList({"No Auto Load Profile Selected", "No Auto Load Profile Selected"}));
    EXPECT_EQ(platform::beepCount(), 2u);
    EXPECT_EQ(mf.AutoLoadProfile, "Specify");
}
