// Every reader of the suite takes no more of a file than its kind can hold: a larger file is
// refused with a message that names the file and the limit, and the program goes on.
#include "analysis/evaluator/focus_list.h"
#include "analysis/profile/profile_reader.h"
#include "common/central_calculation.h"
#include "common/grid_files.h"
#include "common/launcher_services.h"
#include "common/price_series.h"
#include "headless_analysis.h"
#include "launcher/launcher_host.h"
#include "launcher/price_file.h"
#include "launcher/symbol_list.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/flex_grid.h"
#include "platform/rich_text_file.h"
#include "test_support.h"
#include "tools/cleaner/cleaner_lists.h"
#include "tools/converter/converter_engine.h"
#include "tools/converter/converter_records.h"
#include "utilities/autologin/login_profile_file.h"
#include "utilities/mail/mailer.h"
#include "viewers/editor/price_file_editor.h"
#include "viewers/market_viewer/market_viewer.h"
#include "viewers/market_viewer/market_viewer_figures.h"
#include "viewers/market_viewer/market_viewer_scan.h"
#include "viewers/portfolio/journal_files.h"
#include "viewers/quick_chart/quick_chart.h"
#include "viewers/stock_info/description_table.h"
#include <QFileInfo>
#include <QTextDocument>
#include <chrono>
#include <functional>

namespace {

// A reader that does not wait on the FIFO is done with it long before this, however loaded the
// machine; only one that waits for a writer reaches it.
constexpr std::chrono::seconds kWriterWaitBound{30};

// One reader: the limit of its kind, and what it showed the user after it was given the file.
struct Reader {
    // Passed to SCOPED_TRACE, so a failed expectation names the reader it came from.
    const char* label;
    // The size this kind of file may reach. Files of limit.bytes + 1 bytes must be refused, and
    // the text shown must contain tooLargeText(path, limit).
    platform::ReadLimit limit;
    // Drives the reader on the file at path and checks with EXPECT that the reader's own state is
    // unchanged. It returns what the user would have seen, such as the log, a status line, dialog
    // messages or a refusal text, and returns an empty string when nothing was shown.
    std::function<QString(const QString& path)> read;
};

// Each test walks the same readers() list, so a reader added there is tried against a file one
// byte over its limit, a four-gigabyte file and a FIFO.
class FileSizeBounds : public ProgramFolderTest {
protected:
    // Records dialog messages. The price-file loader reports only through dialogs, so its reader
    // returns dialogs.messages().
    ScopedScriptedDialogs dialogs;

    // Builds a fresh list on each call, and each lambda makes its own objects, so nothing read by
    // one reader carries into the next. Only the price-file loader captures this, for dialogs; the
    // converter input captures bigName by value.
    std::vector<Reader> readers() {
        // Used only for the converter's name argument: "big.csv".chopped(4) is "big". The FIFO
        // test passes this same name even though its file is fifo.csv.
        const QString bigName = QStringLiteral("big.csv");
        return {
            {"setting look-up", platform::kSettingsFileLimit,
             [](const QString& path) {
                 CentralCalculation cc;
                 // A value that keeps "kept" after both look-ups shows that nothing was taken from
                 // the refused file.
                 QString value = "kept";
                 // Two keys are read from the same file, so a refusal logged once per key would
                 // show up as two counts in the log.
                 cc.ReadSettingsFromFile("Key", value, path);
                 cc.ReadSettingsFromFile("Other", value, path);
                 EXPECT_EQ(value, "kept");
                 EXPECT_LE(cc.logText().count("File Too Large"), 1) << "told once, not at every key";
                 return cc.logText();
             }},
            {"analysis profile", platform::kSettingsFileLimit,
             [](const QString& path) {
                 RecordingReporter reporter;
                 const auto mf = headlessAnalysis(reporter);
                 // The ticker name taken before the read must be the same after it; a refused
                 // profile sets nothing on the analysis.
                 const QString ticker = mf->TickerName;
                 ReadSettingsQuintaroMainControl(*mf, path);
                 EXPECT_EQ(mf->TickerName, ticker);
                 // Only the last message reported is returned, and an empty string when the
                 // reporter showed nothing.
                 return reporter.shown.isEmpty() ? QString() : reporter.shown.last();
             }},
            {"price-file loader", platform::priceFileLimit(kPriceSeriesUpperBound),
             [this](const QString& path) {
                 CentralCalculation cc;
                 PriceSeriesSet work, buffer;
                 double w = 0, b = 0;
                 int16_t noGo = 0;
                 // noGo starts at 0 and must come back as -1, which this test takes as the
                 // loader's refusal. The loader's own text goes to a dialog, which is why dialogs
                 // is captured.
                 cc.FileLoaderMainControl(path, noGo, "/", 1, 25000, w, b, 1, work, buffer);
                 EXPECT_EQ(noGo, -1);
                 return dialogs.messages().join('\n');
             }},
            {"price-file editor", platform::priceFileLimit(PriceFileEditor::kMaxRecords),
             [](const QString& path) {
                 PriceFileEditor editor;
                 // The editor takes the folder and the file name apart. QFileInfo::path drops the
                 // trailing separator, so "/prog/big.csv" becomes "/prog" + "/" and "big.csv".
                 editor.loadPriceFileToGrid(QFileInfo(path).path() + "/", QFileInfo(path).fileName(), {});
                 EXPECT_EQ(editor.grid.rows(), 2) << "the grid is unchanged";
                 return editor.status();
             }},
            {"quick chart", platform::priceFileLimit(QuickChart::kChartBufferSize),
             [](const QString& path) {
                 QuickChart chart;
                 QStringList shown;
                 // Collects the chart's message only on a Message change; other kinds of change
                 // are ignored.
                 chart.onChange = [&](QuickChart::Change c) {
                     if (c == QuickChart::Change::Message) shown << chart.message;
                 };
                 chart.OutsideChartLoadMain(path);
                 // A day count of 0 means no price data from the refused file reached the chart.
                 EXPECT_EQ(chart.QuickChartDayCount, 0);
                 return shown.join('\n');
             }},
            {"market viewer scan", platform::priceFileLimit(kScanSeriesUpperBound),
             [](const QString& path) {
                 PriceFileSummaryReader reader;
                 QStringList shown;
                 // The summary reader reports through this callback, which is how its refusal text
                 // is gathered.
                 reader.message = [&](const QString& t) { shown << t; };
                 MarketBreadthSummary summary;
                 const PriceFileSummary s = reader.ReadPriceFileSummary(
                     QFileInfo(path).path() + "/", QFileInfo(path).fileName(), {}, summary);
                 // A refused file must be marked bad, so the scan leaves it out of the market
                 // summary.
                 EXPECT_TRUE(s.badFile);
                 return shown.join('\n');
             }},
            {"market viewer import", platform::tableFileLimit(kMaxGridFileRows),
             [](const QString& path) {
                 MarketViewer viewer;
                 viewer.grid.setText(0, 0, "kept");
                 // Import() takes its file from the viewer's settings rather than from an
                 // argument, so the path is set there first.
                 viewer.settings.importFileName = path;
                 viewer.Import();
                 // The cell set before the import must survive, which shows the grid was not
                 // cleared or filled.
                 EXPECT_EQ(viewer.grid.text(0, 0), "kept");
                 return viewer.message;
             }},
            {"grid import", platform::tableFileLimit(kMaxGridFileRows),
             [](const QString& path) {
                 CentralCalculation cc;
                 FlexGrid grid(3, 3);
                 grid.setText(1, 1, "kept");
                 // The grid is passed in already holding a value; the refusal must leave that cell
                 // as it was.
                 cc.LoadFileDataToGridCalculation(grid, path);
                 EXPECT_EQ(grid.text(1, 1), "kept");
                 return cc.logText();
             }},
            {"focus list import", platform::tableFileLimit(kMaxGridFileRows),
             [](const QString& path) {
                 FlexGrid grid(3, 3);
                 grid.setText(1, 1, "kept");
                 QStringList shown;
                 // Only the first of the four callbacks is given, and it collects the messages;
                 // the import must also answer false.
                 EXPECT_FALSE(focuslist::importFocusList(
                     grid, path, {[&](const QString& t) { shown << t; }, {}, {}, {}}));
                 EXPECT_EQ(grid.text(1, 1), "kept");
                 return shown.join('\n');
             }},
            {"journal", portfolio::kJournalFileLimit,
             [](const QString& path) {
                 FlexGrid grid(3, 3);
                 grid.setText(1, 1, "kept");
                 // Only a TooLarge result becomes the refusal text. Any other result that is not
                 // Loaded returns an empty string, which then fails the contains check in
                 // everyReaderRefuses.
                 const portfolio::JournalImport read = portfolio::readJournalFile(path, grid, 5);
                 EXPECT_NE(read.result, portfolio::JournalImport::Result::Loaded);
                 EXPECT_EQ(grid.text(1, 1), "kept");
                 // The journal window says so with the text of its import report.
                 return read.result == portfolio::JournalImport::Result::TooLarge
                            ? platform::tooLargeText(path, portfolio::kJournalFileLimit)
                            : QString();
             }},
            {"cleaning list", platform::kListFileLimit,
             [](const QString& path) {
                 CentralCalculation cc;
                 TickList list;
                 QStringList shown;
                 // The list reader must answer false and pass its message through the last
                 // callback.
                 EXPECT_FALSE(ReadDateFromFileIntoListBoxMainControl(cc, path, list, {},
                                                                     [&](const QString& t) { shown << t; }));
                 return shown.join('\n');
             }},
            {"login profile", platform::kListFileLimit,
             [](const QString& path) { return autologin::readLoginProfileFile(path).refusal; }},
            {"symbol list", platform::kListFileLimit,
             [](const QString& path) {
                 CentralCalculation cc;
                 LauncherServices services(cc);
                 // A host that shows nothing, so the reader's refusal can be read back only
                 // through services.userMessage().
                 SilentLauncherHost window;
                 // The context binds cc, services and the silent window, so every message the
                 // symbol list gives goes to services.
                 LauncherContext ctx{cc, services, window};
                 SymbolList list;
                 list.ReadSymbolList(path, ctx);
                 return services.userMessage();
             }},
            {"mail address list", platform::kListFileLimit,
             [](const QString& path) {
                 CentralCalculation cc;
                 LauncherServices services(cc);
                 Mailer mailer(cc, services);
                 // The list read into is the mailer's own address list, and the refusal comes back
                 // as the mailer's status.
                 mailer.LoadListFromFile(mailer.lstEmailList, path);
                 return mailer.status();
             }},
            {"stock descriptions", platform::tableFileLimit(DescriptionTable::kSlots),
             [](const QString& path) { return DescriptionTable().load(path).refusal; }},
            {"word pad", platform::kDocumentLimit,
             [](const QString& path) {
                 QTextDocument document;
                 QString error;
                 // load must answer false and put its reason into error, which becomes the text
                 // returned.
                 EXPECT_FALSE(RichTextFile::load(path, document, &error));
                 return error;
             }},
            {"converter input", platform::priceFileLimit(ConverterRecordStore::kMaxRecords),
             [bigName](const QString& path) {
                 CentralCalculation cc;
                 LauncherServices services(cc);
                 ConverterSettings settings;
                 settings.setDefaults();
                 ConverterEngine engine(settings, cc, services);
                 QStringList shown;
                 engine.statusListener = [&](const QString& t) { shown << t; };
                 // The output goes beside the input. The convert must not create it at all, so a
                 // refused input leaves no partial result.
                 const QString out = QFileInfo(path).path() + "/out.csv";
                 engine.ConvertOneFile(path, out, bigName.chopped(4));
                 EXPECT_FALSE(QFileInfo::exists(out));
                 return shown.join('\n');
             }},
            {"converter line count", platform::priceFileLimit(ConverterRecordStore::kMaxRecords),
             [](const QString& path) {
                 // lines starts at -1 so that a count left untouched is told apart from a count of
                 // 0.
                 double lines = -1;
                 const platform::FileRead read = ConverterEngine::QuickCheckHowMuchDataLines(path, lines);
                 EXPECT_EQ(lines, 0);
                 return read.refusal;
             }},
            {"launcher price file", kLauncherPriceFileLimit,
             [](const QString& path) {
                 // One price line is appended to the oversized file. The result must convert to
                 // false and carry the refusal.
                 const platform::FileRead read = appendPriceLines(path, {"ACME,D,20240102,1,1,1,1,1,0"});
                 EXPECT_FALSE(read);
                 return read.refusal;
             }},
        };
    }

    // Gives every reader a file of `size` bytes that takes no disk space; each must refuse it with
    // the message that names the file and its limit.
    void everyReaderRefuses(const std::function<qint64(const platform::ReadLimit&)>& size) {
        // One path is reused for every reader, and makeSparseFile makes it again at each reader's
        // own size.
        const QString path = file("big.csv");
        for (const Reader& r : readers()) {
            SCOPED_TRACE(r.label);
            dialogs.clear();
            // A sparse file takes no disk space, so even kFourGigabytes + 1 bytes can be made on
            // any test machine. For a limit of N bytes, the first test makes N + 1.
            ASSERT_TRUE(makeSparseFile(path, size(r.limit)));
            const QString shown = r.read(path);
            // The check is contains rather than equality, because a reader may show other text
            // around the refusal.
            EXPECT_TRUE(shown.contains(platform::tooLargeText(path, r.limit))) << shown.toStdString();
            EXPECT_EQ(QFileInfo(path).size(), size(r.limit)) << "the file itself is left as it was";
        }
    }
};

TEST_F(FileSizeBounds, AFileJustLargerThanItsKindCanHoldIsRefusedByEveryReader) {
    // Exactly one byte over the limit, the smallest size that must be refused.
    everyReaderRefuses([](const platform::ReadLimit& limit) { return limit.bytes + 1; });
}

TEST_F(FileSizeBounds, AFourGigabyteFileEndsNoReader) {
    // The same size for every reader, however small its limit. The test passes only if each reader
    // checks the size before it takes anything from the file.
    everyReaderRefuses([](const platform::ReadLimit&) { return kFourGigabytes + 1; });
}

TEST_F(FileSizeBounds, AFifoHoldsNoReader) {
    const QString path = file("fifo.csv");
    ASSERT_TRUE(makeFifo(path));
    for (const Reader& r : readers()) {
        SCOPED_TRACE(r.label);
        // A fresh watch for each reader, so blocked() speaks of that read alone.
        FifoWatch watch(path, kWriterWaitBound);
        // What the reader showed is not checked here, because a FIFO has no size to compare; only
        // whether the reader waited matters.
        r.read(path);
        EXPECT_FALSE(watch.blocked()) << "the reader waited for a writer";
    }
}

} // namespace
