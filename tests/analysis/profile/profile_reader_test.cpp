/*
 * Tests the profile reader, both through round trips with the writer and through hand-written
 * files. They check which values are taken and which are refused, leaving the variable as it was.
 * They also check how delimiter words turn back into characters, how texts survive encodings and
 * line breaks, and the order and texts of the activation steps run after reading. Steps and
 * settings windows are observed by replacing hooks in profileActivation(), which the fixture
 * restores after each test.
 */
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "beep_watch.h"
#include "profile_fixture.h"
#include <QLocale>
#include <QWidget>

class ProfileReader : public ProfileTest {
protected:
    // A profile file of the given key and value lines.
    QString profileOf(const QStringList& lines, const QString& name = "p.csv") {
        const QString path = file(name);
        // Lines are joined with CRLF, and the last line ends with one too, as the writer's files
        // do.
        writeAll(path, platform::toFileBytes(lines.join("\r\n") + "\r\n"));
        return path;
    }
};

TEST_F(ProfileReader, ADefaultProfileLoadsBackIntoOtherValues) {
    const QString path = file("defaults.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    frmZZMainframe other;
    // Every stored variable is changed first, and the inequality is asserted. This proves the read
    // really overwrites each value rather than leaving the defaults that already match.
    changeEveryStoredVariable(other);
    ASSERT_FALSE(storedVariablesEqual(other, mf));
    ReadSettingsQuintaroMainControl(other, path);
    EXPECT_TRUE(storedVariablesEqual(other, mf));
}

TEST_F(ProfileReader, EveryValueComesBackAsWritten) {
    // Values unlike the defaults: negative, fractional, long, texts with blanks and commas, other
    // delimiters, dates of every month.
    int i = 0;
    for (const profile::ProfileEntry& e : profile::profileEntries()) {
        const mainframe::VariableRef ref = mainframe::variableRef(mf, e.variable);
        ++i;
        // (i * 37) % 601 - 300 spreads integers over -300 to 300. A value below a variable's
        // lowest accepted one is mirrored above it: lowest 0 and value -5 give 5.
        if (ref.integer) {
            *ref.integer = static_cast<int16_t>((i * 37) % 601 - 300);
            // a bounded count keeps a value it accepts
            if (const auto lowest = mainframe::lowestAccepted(e.variable); lowest && *ref.integer < *lowest)
                *ref.integer = static_cast<int16_t>(*lowest - *ref.integer);
        } else if (ref.type() == mainframe::VarType::Date)
            *ref.real = vb::dateSerial(1990 + i % 30, 1 + i % 12, 1 + i % 28);
        else if (ref.real)
            *ref.real = (i % 2 ? -1.0 : 1.0) * i / 100.0; // the file keeps 15 digits
        else if (e.kind == profile::EntryKind::Delimiter)
            *ref.text = QStringList({",", ";", " ", ", ", "\t", "|", ""})[i % 7];
        else
            *ref.text = QString(" text %1, with blanks ").arg(i);
    }
    const QString path = file("values.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    frmZZMainframe other;
    ReadSettingsQuintaroMainControl(other, path);
    EXPECT_TRUE(storedVariablesEqual(other, mf));
}

TEST_F(ProfileReader, DelimiterWordsAreTurnedBackExactly) {
    struct Case {
        const char* stored;
        const char* expected;
    };
    for (const Case& c : {Case{"SEMICOLONE", ";"}, Case{"COMMA", ","}, Case{"BLANKSPACE", " "},
                          Case{"semicolone", "semicolone"}, Case{":", ":"}, Case{"", ""}}) {
        // Only the exact upper-case words turn back into characters; any other text is kept as
        // read, empty included.
        ReadSettingsQuintaroMainControl(mf, profileOf({"HS", c.stored}));
        EXPECT_EQ(mf.HS, c.expected) << c.stored;
    }
    // A plain text key keeps the word.
    ReadSettingsQuintaroMainControl(mf, profileOf({"InputDateDeliminator", "COMMA"}));
    EXPECT_EQ(mf.InputDateDeliminator, "COMMA");
    // A delimiter that holds a word is turned into its character even when its key is missing.
    mf.PriceTimesVolumeFileDataDeliminator = "BLANKSPACE";
    ReadSettingsQuintaroMainControl(mf, profileOf({"TickerName", "SPY"}));
    EXPECT_EQ(mf.PriceTimesVolumeFileDataDeliminator, " ");
}

TEST_F(ProfileReader, AProfileWithSomeKeysChangesOnlyThose) {
    const mainframe::MainframeVariables before = mf;
    ReadSettingsQuintaroMainControl(mf, profileOf({"HistoricDataFolderVSQT", "/data/prices/"}));
    EXPECT_EQ(mf.HistoricDataFolderVSQT, "/data/prices/");
    // Resetting the one key the file set leaves a comparison that checks that nothing else
    // changed.
    mf.HistoricDataFolderVSQT = before.HistoricDataFolderVSQT;
    EXPECT_TRUE(storedVariablesEqual(mf, before));
}

TEST_F(ProfileReader, ParticularKeysAndValues) {
    const QString path = profileOf({
        "InsideDayBinaryIndexChartIndicatorOnOff",
        " 1", // without its trailing blank: not this key
        "TickerName",
        "FIRST",
        "TickerName",
        "SECOND", // the first pair wins
        "GameStartDate",
        " 20050115",
        "GameEndDate",
        " 2005-06-01", // not eight digits: unchanged
        "PeriodenToAnalyse",
        " 2.5",
        "PeriodenToAnalyseOnOff",
        " 2.5", // Integer: half to even
        "GridLineNumbers",
        " 40000", // outside 16 bits: unchanged
        "RSITimePeriodes",
        " abc", // no number: unchanged
        "CCITimeSpan",
        "-.25",
        "MACDMA1TimeSpan",
        "", // empty: unchanged
    });
    ReadSettingsQuintaroMainControl(mf, path);
    // The key without its blank matches no entry, so the variable keeps its default 0.
    EXPECT_EQ(mf.InsideDayBinaryIndexChartIndicatorOnOff, 0);
    // A repeated key does not overwrite: the first value read stays.
    EXPECT_EQ(mf.TickerName, "FIRST");
    EXPECT_EQ(mf.GameStartDate, vb::dateSerial(2005, 1, 15));
    EXPECT_EQ(mf.GameEndDate, vb::dateSerial(2005, 6, 1));
    EXPECT_EQ(mf.PeriodenToAnalyse, 2.5);
    // " 2.5" read into an Integer rounds half to even, to 2.
    EXPECT_EQ(mf.PeriodenToAnalyseOnOff, 2);
    // 40000 exceeds 16 bits, so the variable keeps the default 20.
    EXPECT_EQ(mf.GridLineNumbers, 20);
    // The non-number and the empty value are refused, so the defaults 14 and 26 stay.
    EXPECT_EQ(mf.RSITimePeriodes, 14);
    EXPECT_EQ(mf.CCITimeSpan, -0.25);
    EXPECT_EQ(mf.MACDMA1TimeSpan, 26);

    // The key with its trailing blank is entry 163's, so the value is taken.
    ReadSettingsQuintaroMainControl(mf, profileOf({"InsideDayBinaryIndexChartIndicatorOnOff ", " 1"}));
    EXPECT_EQ(mf.InsideDayBinaryIndexChartIndicatorOnOff, 1);
}

TEST_F(ProfileReader, FoldersOutsideTheSingleByteSetAndLineBreaksSurviveARoundTrip) {
    const QString folder =
        QStringLiteral("/daten/") + QChar(0x3A9) + QChar(0x6587) + QStringLiteral("/\u20ac/");
    mf.HistoricDataFolderVSQT = folder + "\r\nTickerName\r\nEVIL";
    mf.TickerName = QStringLiteral("\u00c4BC");
    const QString path = file("wide.csv");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    // A text outside the single-byte set makes the writer put a UTF-8 byte order mark first and
    // write the whole file as UTF-8. No character is replaced by '?'.
    EXPECT_TRUE(readAll(path).startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(readAll(path).contains('?'));
    frmZZMainframe other;
    ReadSettingsQuintaroMainControl(other, path);
    // The line breaks are dropped on writing, so the text cannot form extra key lines on reading.
    EXPECT_EQ(other.HistoricDataFolderVSQT, folder + "TickerNameEVIL");
    EXPECT_EQ(other.TickerName, QStringLiteral("\u00c4BC"));
    // A profile that fits stays single-byte, the euro sign one byte.
    mf.HistoricDataFolderVSQT = QStringLiteral("/daten/\u20ac/");
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    EXPECT_FALSE(readAll(path).startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(readAll(path).contains("/daten/\x80/"));
    ReadSettingsQuintaroMainControl(other, path);
    EXPECT_EQ(other.HistoricDataFolderVSQT, QStringLiteral("/daten/\u20ac/"));
}

TEST_F(ProfileReader, ATextStartingWithAByteOrderMarkCharacterComesBackWithIt) {
    const QString bom(QChar(0xFEFF));
    // Covers one marker before text, two markers, and a marker alone. Only the file's own marker
    // may be consumed, never the text's.
    for (const QString& value : {bom + "ABC", bom + bom + "/daten/", bom}) {
        // The size tells the cases apart: 4, 9 and 1 characters.
        SCOPED_TRACE(value.size());
        mf.TickerName = value;
        mf.HistoricDataFolderVSQT = value;
        const QString path = file("marked.csv");
        ASSERT_TRUE(writeAnalysisProfile(mf, path));
        frmZZMainframe other;
        ReadSettingsQuintaroMainControl(other, path);
        EXPECT_EQ(other.TickerName, value);
        EXPECT_EQ(other.HistoricDataFolderVSQT, value);
    }
}

TEST_F(ProfileReader, NegativeGridLineCountIsRefused) {
    // " -0.6" rounds to -1 and is refused like the others. 0 and 7 are taken, so the count's
    // lowest accepted value is 0.
    for (const char* value : {" -1", "-32768", " -0.6"}) {
        mf.GridLineNumbers = 20;
        ReadSettingsQuintaroMainControl(mf, profileOf({"GridLineNumbers", value}));
        EXPECT_EQ(mf.GridLineNumbers, 20) << value;
    }
    ReadSettingsQuintaroMainControl(mf, profileOf({"GridLineNumbers", " 0"}));
    EXPECT_EQ(mf.GridLineNumbers, 0);
    ReadSettingsQuintaroMainControl(mf, profileOf({"GridLineNumbers", " 7"}));
    EXPECT_EQ(mf.GridLineNumbers, 7);
}

TEST_F(ProfileReader, NumbersReadWithAPointWhateverTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ReadSettingsQuintaroMainControl(mf, profileOf({"KeltnerChannelSTD", " 1.75", "TADPrecision", " 0,5"}));
    // The locale is restored right after the read, before any expectation can fail.
    QLocale::setDefault(saved);
    EXPECT_EQ(mf.KeltnerChannelSTD, 1.75);
    // The comma form is no number, so the default 0.3 stays.
    EXPECT_EQ(mf.TADPrecision, 0.3); // "0,5" is no number: unchanged
}

TEST_F(ProfileReader, AMissingFileChangesNothingButTheDelimiterWordsAndStillActivates) {
    int tickerBoxRefreshes = 0;
    profile::profileActivation().TickerNameToTextBox = [&](QuintaroAnalysis&) { ++tickerBoxRefreshes; };
    mf.RWFTTradeLogExportDataDeliminator = "SEMICOLONE";
    mainframe::MainframeVariables before = mf;
    ReadSettingsQuintaroMainControl(mf, file("no such profile.csv"));
    EXPECT_EQ(mf.RWFTTradeLogExportDataDeliminator, ";");
    // The before copy gets the expected conversion, so the comparison checks that every other
    // stored variable is unchanged.
    before.RWFTTradeLogExportDataDeliminator = ";";
    EXPECT_TRUE(storedVariablesEqual(mf, before));
    // The activation chain still runs once, even without a file.
    EXPECT_EQ(tickerBoxRefreshes, 1);
    EXPECT_EQ(shown.back(), "Read Settings Quintaro Main Control calculation, completed");
}

// A profile file larger than a profile can be is not read: its reason is the last word, shown
// before its one beep.
TEST_F(ProfileReader, AProfileTooLargeToReadSaysWhyBeforeItsBeep) {
    // A sparse file reports a 4 GiB size without occupying the disk.
    ASSERT_TRUE(makeSparseFile(file("huge.csv"), kFourGigabytes));
    // The lambda yields the latest status text, so beeps.seen lists what was on show at each beep.
    const BeepWatch beeps([this] { return shown.isEmpty() ? QString() : shown.back(); });
    ReadSettingsQuintaroMainControl(mf, file("huge.csv"));
    ASSERT_FALSE(shown.isEmpty());
    const QString refusal = shown.back();
    EXPECT_TRUE(refusal.contains(file("huge.csv"))) << refusal.toStdString();
    // The refusal was on show at exactly one beep, so it was shown before that beep and no later
    // message replaced it.
    EXPECT_EQ(beeps.seen.count(refusal), 1) << beeps.seen.join('\n').toStdString();
}

TEST_F(ProfileReader, StatusTextsOfTheActivationChain) {
    ReadSettingsQuintaroMainControl(mf, profileOf({"TickerName", "SPY"}));
    QStringList expected = {"Read Settings Quintaro Main Control calculation ..."};
    // Fourteen activations, each framed by a start and a completed message. Setting1MainControl
    // stands both seventh and last.
    for (const char* name :
         {"SettingQuintaroMainFrameMainControl", "PLMQTSettingManagementMainControl",
          "SettingQuintaroBackTestMainControl", "SettingQuintaroOptionsMainControl",
          "SettingInputDataManagementMainControl", "FilterAfterLoadPriceDataMainControl",
          "Setting1MainControl", "Setting2MainControl", "Setting3MainControl", "Setting4MainControl",
          "Setting5MainControl", "SignalEvaluatorSetting1MainControl", "SettingQuintaroGameMainControl",
          "Setting1MainControl"})
        expected << QString("Settings Activation in %1 calculation ...").arg(name)
                 << QString("Settings Activation in %1 calculation, completed").arg(name);
    expected << "Read Settings Quintaro Main Control calculation, completed";
    EXPECT_EQ(shown, expected);
}

TEST_F(ProfileReader, StepsRunInTheirOrderWithTheValuesReadSoFar) {
    // The program's analysis window: the quick-data and result filter windows show it.
    frmZZMainframe& program = Forms::get<frmZZMainframe>();
    QStringList steps;
    auto& a = profile::profileActivation();
    a.ScreenHightAndPositions = [&](QuintaroAnalysis& m) {
        // Screen heights are read before every other key but the delimiters.
        steps << QString("screens %1 %2 %3").arg(m.Screen1Hight).arg(m.HS).arg(m.TickerName);
    };
    a.showQuickData = [&](QuintaroAnalysis&) { steps << "quick data"; };
    a.ZeichnungsAbstandEinstellen = [&](QuintaroAnalysis& m) { steps << "spacing " + m.TickerName; };
    a.LoadFilterProfileAutomaticCalc = [&](QuintaroAnalysis&) { steps << "filter profile"; };
    a.TickerNameToTextBox = [&](QuintaroAnalysis& m) { steps << "ticker " + m.TickerName; };
    const QString path =
        profileOf({"TickerName", "SPY", "Screen1Hight", " 3000", "HS", "SEMICOLONE", "ShowQuickData", " 1"});
    ReadSettingsQuintaroMainControl(program, path);
    // At the screens step, the height and delimiter are already read but TickerName still holds
    // its default. The later steps see the value read from the file.
    EXPECT_EQ(steps, QStringList({"screens 3000 ; DIA", "quick data", "spacing SPY", "filter profile",
                                  "ticker SPY"}));

    steps.clear();
    ReadSettingsQuintaroMainControl(program, profileOf({"ShowQuickData", " 2"}, "p2.csv"));
    // ShowQuickData other than 1 skips the quick-data step.
    EXPECT_FALSE(steps.contains("quick data"));

    // Another analysis window's profile leaves those windows, which show the program's, alone.
    steps.clear();
    ReadSettingsQuintaroMainControl(mf, path);
    // For a window other than the program's, the quick-data and filter-profile steps are left out.
    EXPECT_EQ(steps, QStringList({"screens 3000 ; DIA", "spacing SPY", "ticker SPY"}));
    // Clears the form registry so later tests start without these windows.
    Forms::destroyAll();
}

namespace {
// A settings window as the later dialogs are: its load runs its refresh, which shows a variable.
class FakeSettingsWindow : public QWidget {
public:
    // Like the settings dialogs, loading runs refresh, so each load adds one refresh on top of the
    // chain's own.
    FakeSettingsWindow() {
        ++loads;
        refresh();
    }
    void refresh() {
        ++refreshes;
        shownTicker = Forms::get<frmZZMainframe>().TickerName;
        wasVisible = isVisible();
    }
    // The counters are static, so they survive each window being destroyed and created again.
    static inline int loads = 0;
    static inline int refreshes = 0;
    static inline QString shownTicker;
    static inline bool wasVisible = false;
};
} // namespace

TEST_F(ProfileReader, SettingsWindowsJoinTheRefreshChain) {
    frmZZMainframe& window = Forms::get<frmZZMainframe>();
    // The statics outlive single tests and must be reset here.
    FakeSettingsWindow::loads = FakeSettingsWindow::refreshes = 0;
    profile::profileActivation().addSettingsWindow<FakeSettingsWindow>("frmZZSettings1",
                                                                       &FakeSettingsWindow::refresh);
    ReadSettingsQuintaroMainControl(window, profileOf({"TickerName", "QQQ"}));
    // Settings 1 stands twice in the chain: loaded, refreshed and unloaded each time.
    EXPECT_EQ(FakeSettingsWindow::loads, 2);
    // Two loads, each with one refresh from the constructor and one from the chain, give 4
    // refreshes.
    EXPECT_EQ(FakeSettingsWindow::refreshes, 4);
    EXPECT_EQ(FakeSettingsWindow::shownTicker, "QQQ");
    // The window is never shown while refreshed.
    EXPECT_FALSE(FakeSettingsWindow::wasVisible);
    EXPECT_FALSE(Forms::isLoaded<FakeSettingsWindow>());

    // An open window is closed by the load.
    Forms::get<FakeSettingsWindow>().show();
    ReadSettingsQuintaroMainControl(window, profileOf({"TickerName", "IWM"}));
    EXPECT_FALSE(Forms::isLoaded<FakeSettingsWindow>());
    EXPECT_EQ(FakeSettingsWindow::shownTicker, "IWM");
    Forms::destroyAll();
}
