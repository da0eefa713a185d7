/*
 * Checks the converter's settings profile: a saved profile holds each setting as a key line
 * followed by a value line, and loading it back restores the same values. The tests write profiles
 * either through the save and load commands, which take their path from the scripted file dialog,
 * or through writeConverterProfile and ReadConverterSettingProfile directly. They also check that
 * text values lose their line breaks and keep a leading byte order mark, that keys missing from a
 * file leave settings as they were, and that a profile chosen for auto-load is read only at the
 * next formLoad.
 */
#include "converter_fixture.h"
#include "platform/files.h"

namespace {

class ConverterProfileTest : public ConverterFixture {
protected:
    // Every setting of the table set to a value of its own that no default has.
    void setEveryValue() {
        // converterSettingRef points at whichever kind of storage a key uses, and only the
        // non-null pointers are set. For row number 3 that gives the text "T3 x" or the number
        // 4.5. An integer gets 7 for a switch and otherwise the row number modulo 12, so row 14
        // gives 2.
        for (const ConverterSettingInfo& row : converterSettingTable()) {
            const ConverterSettingRef ref = converterSettingRef(settings, row.key);
            if (ref.text) *ref.text = QString("T%1 x").arg(row.number);
            if (ref.number) *ref.number = row.number * 1.5;
            if (ref.integer)
                *ref.integer =
                    static_cast<int16_t>(row.kind == ConverterSettingKind::Switch ? 7 : row.number % 12);
        }
    }
};

TEST_F(ConverterProfileTest, SavingAndLoadingGivesBackEveryValue) {
    setEveryValue();
    // TodayDateValidationValue is not part of the profile. It is 1234 when saving and 99 before
    // loading, must still be 99 afterwards, and its key must not appear in the file.
    settings.TodayDateValidationValue = 1234;
    const QStringList saved = engine.converterProfileLines();
    // Each profile setting takes exactly two lines, key then value.
    ASSERT_EQ(saved.size(), 2 * kConverterProfileSettingCount);
    dialogs.answer(file("p.csv"));
    engine.cmdSaveSettingsCON_Click();
    EXPECT_EQ(services.userMessage(), QString("Settings SAVED To File"));

    settings.setDefaults();
    settings.TodayDateValidationValue = 99;
    dialogs.answer(file("p.csv"));
    engine.cmdLoadSettingsCON_Click();
    EXPECT_EQ(engine.converterProfileLines(), saved);
    EXPECT_EQ(settings.TodayDateValidationValue, 99);
    EXPECT_EQ(services.userMessage(), QString("Settings Loaded - System Ready"));
    EXPECT_FALSE(readAll(file("p.csv")).contains("TodayDateValidationValue"));
}

// A text value holding line breaks is saved without them: it cannot add a key line of its own.
TEST_F(ConverterProfileTest, LineBreaksInATextNeverReachTheProfile) {
    // Each case hides a key name between line breaks. If the breaks survived, InputDataFolderCON
    // would appear as a key line of its own and its value would become "/".
    const struct {
        const char* value;
        const char* savedAs;
    } cases[] = {
        {"a\r\nInputDataFolderCON\r\n/", "aInputDataFolderCON/"},
        {"a\nInputDataFolderCON\n/", "aInputDataFolderCON/"},
        {"\r\r", ""},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        settings.setDefaults();
        settings.InputDataFolderCON = "/data/in";
        settings.InputSRSearch = c.value;
        settings.InputSRReplace = c.value;
        ASSERT_TRUE(engine.writeConverterProfile(file("p.csv")));
        // Counting '\n' proves the file has exactly two lines per setting, so no value added a
        // line.
        EXPECT_EQ(readAll(file("p.csv")).count('\n'), 2 * kConverterProfileSettingCount);
        settings.setDefaults();
        engine.ReadConverterSettingProfile(file("p.csv"));
        // The folder still holding "/data/in" shows that the key name inside the text did not
        // overwrite it on reading.
        EXPECT_EQ(settings.InputDataFolderCON, QString("/data/in"));
        EXPECT_EQ(settings.InputSRSearch, QString(c.savedAs));
        EXPECT_EQ(settings.InputSRReplace, QString(c.savedAs));
    }
}

TEST_F(ConverterProfileTest, ATextStartingWithAByteOrderMarkCharacterComesBackWithIt) {
    const QString bom(QChar(0xFEFF));
    for (const QString& value : {bom + "/data/in", bom + bom + "x", bom}) {
        // The trace shows the length, since the value starts with an invisible character: 9, 3 and
        // 1 for the three cases.
        SCOPED_TRACE(value.size());
        settings.setDefaults();
        settings.InputDataFolderCON = value;
        settings.InputSRSearch = value;
        ASSERT_TRUE(engine.writeConverterProfile(file("p.csv")));
        settings.setDefaults();
        engine.ReadConverterSettingProfile(file("p.csv"));
        EXPECT_EQ(settings.InputDataFolderCON, value);
        EXPECT_EQ(settings.InputSRSearch, value);
    }
}

TEST_F(ConverterProfileTest, TheDefaultProfileBeginsAsTheOtherModulesExpect) {
    ASSERT_TRUE(engine.writeConverterProfile(file("d.csv")));
    const QByteArray text = readAll(file("d.csv"));
    // Values are written after their key on CRLF lines, and numbers carry a leading blank, as " 1"
    // and " 800" show.
    EXPECT_TRUE(text.startsWith("InputDataTabDeliminator\r\nCOMMA\r\nOutputDataTabDeliminator\r\nCOMMA\r\n"
                                "InputSRSearch\r\n\r\nInputSRReplace\r\n\r\nInputFileExtension\r\n.csv\r\n"));
    EXPECT_TRUE(text.contains("\r\nEmptyInputTicker\r\n 1\r\n"));
    EXPECT_TRUE(text.contains("\r\nMinPeriodenCounter\r\n 800\r\n"));
    EXPECT_TRUE(text.endsWith("OutputVolumeFormat\r\nSKIP\r\n"));
}

// Only three keys are in the file. Every other setting, such as InputDataTabDeliminator, keeps its
// current value.
TEST_F(ConverterProfileTest, APartialProfileChangesOnlyItsKeys) {
    platform::writeLinesAtomic(file("q.csv"), {"InputDataFolderCON", "/data/in/", "OutputDataFolder",
                                               "/data/out/", "minperiodencounter", " 5"});
    settings.MinPeriodenCounter = 321;
    engine.ReadConverterSettingProfile(file("q.csv"));
    EXPECT_EQ(settings.InputDataFolderCON, QString("/data/in/"));
    EXPECT_EQ(settings.OutputDataFolder, QString("/data/out/"));
    // The lower-case key does not match, so 321 survives, and the log records the key as not
    // found.
    EXPECT_EQ(settings.MinPeriodenCounter, 321); // keys match with their case
    EXPECT_EQ(settings.InputDataTabDeliminator, QString("COMMA"));
    EXPECT_TRUE(cc.logText().contains("not found"));
}

// The file sets an unusual volume format and a negative count, and both are taken as they stand.
TEST_F(ConverterProfileTest, ValuesFromAProfilePassNoWriteBackRule) {
    platform::writeLinesAtomic(file("r.csv"),
                               {"OutputVolumeFormat", "Crop", "DeleteFilesWithLESSthanPeriodesPeriodesValue",
                                "-4", "MinPeriodenCounter", "abc"});
    engine.ReadConverterSettingProfile(file("r.csv"));
    EXPECT_EQ(settings.OutputVolumeFormat, QString("Crop"));
    EXPECT_EQ(settings.DeleteFilesWithLESSthanPeriodesPeriodesValue, -4);
    // "abc" does not convert to a number, so MinPeriodenCounter keeps 800.
    EXPECT_EQ(settings.MinPeriodenCounter, 800); // letters do not convert: the value stays
}

TEST_F(ConverterProfileTest, AVolumeTimeSpanOutsideOneToHundredPercentIsNotTaken) {
    // Each refused value rewrites the file and leaves the value at 20: too large, zero, or
    // negative.
    for (const char* refused : {"1E+308", "1000000000000", "0", "-5"}) {
        platform::writeLinesAtomic(file("r.csv"), {"ActionVolumeTimePeriodeCover", refused});
        engine.ReadConverterSettingProfile(file("r.csv"));
        EXPECT_EQ(settings.ActionVolumeTimePeriodeCover, 20) << refused;
    }
    // 55 lies within one to a hundred, so it is taken.
    platform::writeLinesAtomic(file("r.csv"), {"ActionVolumeTimePeriodeCover", "55"});
    engine.ReadConverterSettingProfile(file("r.csv"));
    EXPECT_EQ(settings.ActionVolumeTimePeriodeCover, 55);
}

TEST_F(ConverterProfileTest, AFreshInstallationCreatesTheAutoLoadFile) {
    // On a fresh install formLoad writes the auto-load file with a placeholder line. It sets
    // TodayDateValidationValue to the day before the date passed, so 10 March gives 9 March.
    engine.formLoad(vb::dateSerial(2004, 3, 10));
    EXPECT_EQ(readAll(ConverterEngine::autoLoadProfilePath()), QByteArray("Select Auto Load Profile\r\n"));
    EXPECT_EQ(engine.txtSettingProfileCON, QString("Select Auto Load Profile"));
    EXPECT_EQ(settings.TodayDateValidationValue, vb::dateSerial(2004, 3, 9));
    EXPECT_EQ(settings.MinPeriodenCounter, 800);
    EXPECT_EQ(settings.SplitDedectionConverterVSCOnOff, 0);
}

TEST_F(ConverterProfileTest, TheSelectedProfileIsReadAtTheNextLoadOnly) {
    settings.OutputDataFolder = "/elsewhere/";
    settings.InputFileExtension = ".txt";
    // The profile name contains a comma, which must survive as part of the whole path when it is
    // selected and later loaded.
    ASSERT_TRUE(engine.writeConverterProfile(file("with, comma.csv")));
    settings.setDefaults();
    dialogs.answer(file("with, comma.csv"));
    // Selecting only records the path. The settings stay at their defaults, so the extension stays
    // ".csv", and loading the defaults does not read the profile either.
    engine.cmdSelectActiveProfileCON_Click();
    EXPECT_EQ(services.userMessage(), "Auto Load Profile Selected :" + file("with, comma.csv"));
    EXPECT_EQ(settings.InputFileExtension, QString(".csv"));
    engine.cmdLoadDefaultSettingsCON_Click();
    EXPECT_EQ(settings.InputFileExtension, QString(".csv"));
    // Only formLoad reads the selected profile, restoring ".txt" and "/elsewhere/".
    engine.formLoad();
    EXPECT_EQ(engine.txtSettingProfileCON, file("with, comma.csv"));
    EXPECT_EQ(settings.InputFileExtension, QString(".txt"));
    EXPECT_EQ(settings.OutputDataFolder, QString("/elsewhere/"));
}

TEST_F(ConverterProfileTest, AnAutoLoadLineWithACommaTakesTheLastItem) {
    // The auto-load line "first,<path>" holds two items, and formLoad uses the item after the
    // comma as the profile path.
    platform::writeLinesAtomic(ConverterEngine::autoLoadProfilePath(), {"first," + file("x.csv")});
    settings.InputFileExtension = ".dat";
    engine.writeConverterProfile(file("x.csv"));
    engine.formLoad();
    EXPECT_EQ(engine.txtSettingProfileCON, file("x.csv"));
    EXPECT_EQ(settings.InputFileExtension, QString(".dat"));
}

TEST_F(ConverterProfileTest, SettingsSavedIsShownOnlyAfterASaveThatSucceeded) {
    // The folder does not exist, so writing fails and the message names the path instead of
    // reporting a save.
    dialogs.answer(file("no such folder/p.csv"));
    services.ErrorBeepOnOff = 1;
    engine.cmdSaveSettingsCON_Click();
    EXPECT_EQ(services.userMessage(),
              "Settings NOT Saved, Could Not Write File : " + file("no such folder/p.csv"));

    // Cancelling the dialog gives its own message.
    dialogs.cancel();
    engine.cmdSaveSettingsCON_Click();
    EXPECT_EQ(services.userMessage(), QString("Settings Not Saved"));
}

} // namespace
