/*
 * Tests the settings profile, a text file of alternating key and value lines each ended by CRLF.
 * writeLauncherProfile writes all 54 pairs in a fixed order, ReadSettingProfile looks keys up in
 * such a file and leaves the settings the file lacks untouched, SaveSettingProfileTo adds the
 * status or the error box to a write, and LoadAutoLoadProfile reads the profile named in
 * AutoLoadProfilePLM.csv. Two expansions of launcher_settings.def with a local LAUNCHER_SETTING
 * macro visit every setting. Each test passes the fixed kToday, so settings derived from the date
 * come out the same on every run.
 */
#include "launcher/launcher_profile.h"
#include "launcher_logic_fixture.h"
#include "platform/files.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {

// A fixed today for the defaults and for settings derived while reading; with AutoEndDay on, the
// end day read back is 8, the day before this date's day 9.
const vb::DateSerial kToday = vb::dateSerial(2024, 5, 9);

// The profile of the defaults, as the file holds it.
const char* const kDefaultProfile[] = {"aDownLoadServer",
                                       "SERVER NUMBER 1",
                                       "AutoStartProgram",
                                       "Specify",
                                       "AskBeforShutDown",
                                       " 0",
                                       "AutoShutDownOnOff",
                                       " 0",
                                       "AutoExecuteDownLoader",
                                       " 0",
                                       "AutoStartDownloadAfterProgramStart",
                                       " 0",
                                       "ForceShutDown",
                                       " 0",
                                       "HideCommercials",
                                       " 0",
                                       "ShowDisabldCntrOnOff",
                                       " 0",
                                       "AutoProgramStartOnOff",
                                       " 0",
                                       "OriginalDownLoadPath",
                                       "Specify",
                                       "ModifedOriginalDownloadPath",
                                       "Specify",
                                       "StartDay",
                                       " 1",
                                       "StartMonth",
                                       " 1",
                                       "StartYear",
                                       " 2000",
                                       "FileExtension",
                                       ".csv",
                                       "ProxySetting",
                                       "Specify",
                                       "ProxyLogin",
                                       "",
                                       "RemotePort",
                                       "-9999",
                                       "InetProxyPassword",
                                       "",
                                       "SymboleListFileName",
                                       "Specify",
                                       "HistoricDataFolder",
                                       "Specify",
                                       "UpDateHistoricDataFolderOnOff",
                                       " 1",
                                       "AutoEndDay",
                                       " 0",
                                       "InfoMsgBoxAtStartUpOnOff",
                                       " 1",
                                       "HistoricPeriodeLenght",
                                       " 1600",
                                       "TimeOutInSecounds",
                                       " 3",
                                       "NumberOfRetries",
                                       " 1",
                                       "LoopModeFlag",
                                       " 0",
                                       "BeepOnOff",
                                       " 1",
                                       "ErrorBeepOnOff",
                                       " 0",
                                       "FilterOutOfUseSymboles",
                                       " 0",
                                       "ServerI",
                                       " 1",
                                       "ServerII",
                                       " 0",
                                       "ServerIII",
                                       " 0",
                                       "Server4",
                                       " 0",
                                       "OutOfUseSymbolesPeriodes",
                                       " 30",
                                       "GeneralMonitorOnOff",
                                       " 0",
                                       "DisconnectFromInternetAfterDownloadOnOff",
                                       " 0",
                                       "QuickSucessDownloadListOnOff",
                                       " 0",
                                       "ExecuteCopyFileFunctionAfterDownload",
                                       " 0",
                                       "RefreshPeriods",
                                       " 5",
                                       "WeitePLM",
                                       " 10956",
                                       "HoehePLM",
                                       " 8004",
                                       "SymboleListeFontSize",
                                       " 8",
                                       "SymboleListeBackColor",
                                       " 0",
                                       "SymboleListeForeColor",
                                       " 15",
                                       "GIMFontSize",
                                       " 8",
                                       "GIMBackColor",
                                       " 0",
                                       "GIMForeColor",
                                       " 15",
                                       "ShowOriginal",
                                       " 1",
                                       "ShowModified",
                                       " 0",
                                       "ShowHistoric",
                                       " 0",
                                       "ShowSequenz",
                                       " 0"};

class LauncherProfileTest : public LauncherLogicTest {
protected:
    // Fresh settings set to their defaults for kToday, used both as what is saved and as the
    // starting point of what is loaded.
    LauncherSettings defaults() const {
        LauncherSettings s;
        s.setDefaults(kToday);
        return s;
    }
};

// The file is compared byte for byte: key and value each on a line of its own, the last value also
// ending in CRLF. Numbers at or above zero carry a leading space, as in " 1600", while -9999 for
// RemotePort has none; unset paths read "Specify".
TEST_F(LauncherProfileTest, DefaultsAreWrittenAsTheFixedFileOf54Pairs) {
    QByteArray expected;
    for (const char* line : kDefaultProfile)
        expected += QByteArray(line) + "\r\n";
    ASSERT_TRUE(writeLauncherProfile(file("p.csv"), defaults()));
    EXPECT_EQ(readAll(file("p.csv")), expected);
    EXPECT_EQ(std::size(kDefaultProfile), 108u);
}

// The value holds a CRLF, a lone LF and a lone CR, each followed by a key name; all three breaks
// are dropped when writing, so the file keeps 108 lines, the key names stay inside the text, and
// BeepOnOff and the password keep their defaults when read.
TEST_F(LauncherProfileTest, LineBreaksInATextValueCannotAddAKey) {
    LauncherSettings saved = defaults();
    saved.AutoStartProgram = "/bin/x\r\nBeepOnOff\r\n0\nInetProxyPassword\rsecret";
    ASSERT_TRUE(writeLauncherProfile(file("p.csv"), saved));
    QStringList lines;
    ASSERT_TRUE(platform::readLines(file("p.csv"), lines, platform::kListFileLimit));
    EXPECT_EQ(lines.size(), 108);

    LauncherSettings loaded = defaults();
    ReadSettingProfile(file("p.csv"), loaded, ctx, kToday);
    EXPECT_EQ(loaded.AutoStartProgram, "/bin/xBeepOnOff0InetProxyPasswordsecret");
    EXPECT_EQ(loaded.BeepOnOff, 1);
    EXPECT_EQ(loaded.InetProxyPassword, QString());
}

TEST_F(LauncherProfileTest, ANegativeOrZeroPeriodLengthIsRefused) {
    // -32768 is the smallest int16_t; together with -1 and zero it covers the lower end, a plain
    // negative and zero, each of which the reader replaces by the default 1600.
    for (const int16_t period : {int16_t(-32768), int16_t(-1), int16_t(0)}) {
        SCOPED_TRACE(period);
        LauncherSettings saved = defaults();
        saved.HistoricPeriodeLenght = period;
        ASSERT_TRUE(writeLauncherProfile(file("p.csv"), saved));
        LauncherSettings loaded = defaults();
        ReadSettingProfile(file("p.csv"), loaded, ctx, kToday);
        EXPECT_EQ(loaded.HistoricPeriodeLenght, 1600);

        // The start date never moves ahead of today.
        loaded.HistoricPeriodeLenght = period;
        const int16_t year = loaded.StartYear;
        loaded.setStartDateFromPeriodLength(kToday);
        EXPECT_EQ(loaded.StartYear, year);
    }
}

// Every setting gets a value of its own, different from its default.
void vary(QString& v, int n) {
    // The comma checks that a text value containing a comma is read back whole.
    v = QStringLiteral("text %1, with comma").arg(n);
}
void vary(int16_t& v, int n) {
    // Most numbers become their setting's number plus 100; setting 19 gets -19 instead, so one
    // negative value also makes the round trip.
    v = static_cast<int16_t>(n == 19 ? -n : n + 100);
}
void vary(double& v, int n) {
    // n + 0.25 is exact in binary, so the saved and loaded doubles can be compared with plain
    // equality.
    v = n + 0.25;
}

// Chosen over the template for QString fields; a DisplayText setting is compared by its numeric
// value, any other text setting exactly.
void expectSame(LauncherSettingKind kind, const QString& loaded, const QString& saved, const char* name) {
    if (kind == LauncherSettingKind::DisplayText)
        EXPECT_EQ(vb::val(loaded), vb::val(saved)) << name; // stored as a number, read back as its text
    else
        EXPECT_EQ(loaded, saved) << name;
}
template <class T> void expectSame(LauncherSettingKind, T loaded, T saved, const char* name) {
    EXPECT_EQ(loaded, saved) << name;
}

TEST_F(LauncherProfileTest, RoundTripRestoresEverySettingButTheStartDateEndDayAndPassword) {
    LauncherSettings saved = defaults();
// Expands once per setting in launcher_settings.def into vary(saved.name, number); the field's
// type picks the vary overload.
#define LAUNCHER_SETTING(number, name, kind, def, read) vary(saved.name, number);
#include "launcher/launcher_settings.def"
    // Set after the loop to numeric text, so that a comparison by numeric value has real numbers
    // to compare.
    saved.SymboleListeFontSize = "12";
    saved.GIMBackColor = "9.5";
    // AutoEndDay gets 1 instead of its varied value, which makes the reader derive EndDay from
    // kToday.
    saved.AutoEndDay = 1;
    ASSERT_TRUE(writeLauncherProfile(file("p.csv"), saved));

    LauncherSettings loaded = defaults();
    // A value far from the expected 8, so the check below shows that reading replaced it.
    loaded.EndDay = 30;
    ReadSettingProfile(file("p.csv"), loaded, ctx, kToday);

// The second expansion checks each setting the reader reads at all, skipping those marked Never
// and the proxy password, which is written empty.
#define LAUNCHER_SETTING(number, name, kind, def, read)                                                      \
    if (LauncherProfileRead::read != LauncherProfileRead::Never &&                                           \
        QLatin1String(#name) != kProxyPasswordKey)                                                           \
        expectSame(LauncherSettingKind::kind, loaded.name, saved.name, #name);
#include "launcher/launcher_settings.def"
    // The start date comes back as the defaults' day 1, month 1, year 2000, not as the varied
    // values that were saved.
    EXPECT_EQ(loaded.StartDay, 1);
    EXPECT_EQ(loaded.StartMonth, 1);
    EXPECT_EQ(loaded.StartYear, 2000);
    EXPECT_EQ(loaded.EndDay, 8); // AutoEndDay 1: yesterday's day
    EXPECT_EQ(loaded.InetProxyPassword, "");
    // Reading ends by applying the settings to the window and then posting the ready status, the
    // last two entries of the trace.
    EXPECT_EQ(trace.mid(trace.size() - 2), QStringList({"apply", "UM: Settings Loaded - System Ready"}));
}

TEST_F(LauncherProfileTest, ReaderLooksUpFiftyOneKeys) {
    ASSERT_TRUE(writeLauncherProfile(file("p.csv"), defaults()));
    LauncherSettings loaded = defaults();
    ReadSettingProfile(file("p.csv"), loaded, ctx, kToday);
    // The file holds 54 pairs, yet the reader looks up 51 keys, each lookup wrapped in a start and
    // a completion log line.
    EXPECT_EQ(ccMessages().count("Reading setting from file, calculation ..."), 51);
    EXPECT_EQ(ccMessages().count("Reading setting from file calculation, completed"), 51);
}

TEST_F(LauncherProfileTest, ProxyPasswordIsNeverWrittenButAnOldProfilesValueIsUsed) {
    LauncherSettings s = defaults();
    s.InetProxyPassword = "geheim";
    ASSERT_TRUE(writeLauncherProfile(file("new.csv"), s));
    const QByteArray written = readAll(file("new.csv"));
    EXPECT_FALSE(written.contains("geheim"));
    // The key is followed by an empty value line and then the next key, so the pair is kept but
    // holds nothing.
    EXPECT_TRUE(written.contains("\r\nInetProxyPassword\r\n\r\nSymboleListFileName\r\n"));

    // A profile saved before the password was kept out of files still holds it.
    writeAll(file("old.csv"), "InetProxyPassword\r\noldsecret\r\nProxyLogin\r\nme\r\n");
    // The old file holds only two pairs; the reader takes both and leaves every other setting as
    // the defaults had it.
    LauncherSettings loaded = defaults();
    ReadSettingProfile(file("old.csv"), loaded, ctx, kToday);
    EXPECT_EQ(loaded.InetProxyPassword, "oldsecret");
    EXPECT_EQ(loaded.ProxyLogin, "me");
    // Writing the loaded settings back drops the old password like any other.
    ASSERT_TRUE(writeLauncherProfile(file("old.csv"), loaded));
    EXPECT_FALSE(readAll(file("old.csv")).contains("oldsecret"));
}

TEST_F(LauncherProfileTest, KeysTheFileLacksKeepTheirValues) {
    writeAll(file("part.csv"), "BeepOnOff\r\n 0\r\nHistoricDataFolder\r\n/data/hist/\r\n");
    LauncherSettings loaded = defaults();
    // These two are preset to values the file does not hold, so they show that absent keys keep
    // the caller's values rather than being reset to defaults.
    loaded.ErrorBeepOnOff = 1;
    loaded.FileExtension = ".txt";
    ReadSettingProfile(file("part.csv"), loaded, ctx, kToday);
    EXPECT_EQ(loaded.BeepOnOff, 0);
    EXPECT_EQ(loaded.HistoricDataFolder, "/data/hist/");
    EXPECT_EQ(loaded.ErrorBeepOnOff, 1);
    EXPECT_EQ(loaded.FileExtension, ".txt");
}

TEST_F(LauncherProfileTest, SavingReplacesTheWholeFileAndReportsOnlyASuccess) {
    // Ten thousand bytes, longer than the profile, so a write that only overwrote from the start
    // would leave some '#' behind.
    writeAll(file("p.csv"), QByteArray(10000, '#'));
    ASSERT_TRUE(SaveSettingProfileTo(file("p.csv"), defaults(), ctx));
    EXPECT_FALSE(readAll(file("p.csv")).contains('#'));
    EXPECT_EQ(statuses(), QStringList{"Settings SAVED To File"});
    EXPECT_TRUE(script.messages().isEmpty());

    // A target that cannot be written: no success status, the error box, nothing else touched.
    QDir(folder.path()).mkdir("taken.csv");
    // Cleared so statuses() shows only what the failing call adds; the scripted messages were
    // still empty before it.
    trace.clear();
    EXPECT_FALSE(SaveSettingProfileTo(file("taken.csv"), defaults(), ctx));
    EXPECT_TRUE(statuses().isEmpty());
    EXPECT_EQ(
        script.messages(),
        QStringList{"Error in FileCreator. Could not write. Check for open file or other and try again."});
    EXPECT_TRUE(QFileInfo(file("taken.csv")).isDir());
    // An empty path also fails and posts no status.
    EXPECT_FALSE(SaveSettingProfileTo(QString(), defaults(), ctx));
    EXPECT_TRUE(statuses().isEmpty());
}

// The comma in the folder name must not split the path: SelectAutoLoadProfileSaving writes it
// quoted, and LoadAutoLoadProfile returns the whole path and reads that profile.
TEST_F(LauncherLogicTest, AProfilePathWithACommaComesBackWhole) {
    const QString profile = file("Profiles, old/mine.csv");
    QDir().mkpath(file("Profiles, old"));
    writeAll(profile, "BeepOnOff\r\n 0\r\n");
    QString autoLoadFile = file("AutoLoadProfilePLM.csv");
    QString chosen = profile;
    // No line edit is passed; the call still writes the auto-load file checked below.
    services.SelectAutoLoadProfileSaving(autoLoadFile, chosen, static_cast<QLineEdit*>(nullptr));
    EXPECT_EQ(readAll(file("AutoLoadProfilePLM.csv")), "\"" + profile.toLatin1() + "\"\r\n");

    LauncherSettings s;
    s.setDefaults(kToday);
    EXPECT_EQ(LoadAutoLoadProfile(s, ctx, kToday), profile);
    EXPECT_EQ(s.BeepOnOff, 0);
}

struct AutoLoadCase {
    const char* name;
    const char* autoLoadFile; // nullptr: no auto-load file
    // Whether mine.csv is written before the call.
    bool profileExists;
    const char* expectedText; // shown in the setting profile box; "@" stands for the profile's path
    // Whether the profile's BeepOnOff 0 is expected to arrive, together with exactly one apply.
    bool profileRead;
};

class LoadAutoLoadProfileCases : public LauncherLogicTest,
                                 public ::testing::WithParamInterface<AutoLoadCase> {};

// The profile box shows the expected text whether or not a profile is read; the profile is read
// and applied only when the auto-load file names a file that exists.
TEST_P(LoadAutoLoadProfileCases, ReadsTheNamedProfileOnlyWhenItExists) {
    const AutoLoadCase& c = GetParam();
    const QString profile = file("mine.csv");
    if (c.profileExists) writeAll(profile, "BeepOnOff\r\n 0\r\n");
    if (c.autoLoadFile)
        writeAll(file("AutoLoadProfilePLM.csv"), QByteArray(c.autoLoadFile).replace("@", profile.toLatin1()));
    LauncherSettings s;
    s.setDefaults(kToday);

    const QString shown = LoadAutoLoadProfile(s, ctx, kToday);

    const QString expected = QString::fromLatin1(c.expectedText).replace("@", profile);
    EXPECT_EQ(shown, expected);
    // The profile box receives the expected text exactly once.
    EXPECT_EQ(count("profile box " + expected), 1);
    EXPECT_EQ(s.BeepOnOff, c.profileRead ? 0 : 1);
    EXPECT_EQ(count("apply"), c.profileRead ? 1 : 0);
    // A missing auto-load file is created holding the placeholder text.
    if (!c.autoLoadFile) {
        EXPECT_EQ(readAll(file("AutoLoadProfilePLM.csv")), "Select Auto Load Profile\r\n");
    }
}

// The auto-load line is split at commas and its last item names the profile: first,@ reads the
// profile, @,x looks for x, which names no existing file, and the placeholder text is shown
// without reading anything. The lambda names each case after its name field.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadAutoLoadProfileCases,
    ::testing::Values(AutoLoadCase{"MissingFileIsCreated", nullptr, true, "Select Auto Load Profile", false},
                      AutoLoadCase{"NamedProfileIsRead", "@\r\n", true, "@", true},
                      AutoLoadCase{"QuotedPathIsRead", "\"@\"\r\n", true, "@", true},
                      AutoLoadCase{"MissingProfileIsSkipped", "@\r\n", false, "@", false},
                      AutoLoadCase{"LastItemCounts", "first,@\r\n", true, "@", true},
                      AutoLoadCase{"TextAfterACommaNamesNoFile", "@,x\r\n", true, "x", false},
                      AutoLoadCase{"NotChosenYet", "Select Auto Load Profile\r\n", true,
                                   "Select Auto Load Profile", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
