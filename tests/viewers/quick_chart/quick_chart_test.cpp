// The quick chart: loading a file, the days shown, the volume shares and the settings file.
#include "beep_watch.h"
#include "common/launcher_services.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/picture_box.h"
#include "platform/qb_color.h"
#include "platform/system.h"
#include "test_support.h"
#include "viewers/quick_chart/frm_pelmora_quick_chart.h"
#include "viewers/quick_chart/quick_chart.h"
#include "viewers/quick_chart/quick_chart_drawing.h"
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// n days, close = day number, volume = 10 * day number.
QByteArray days(int n) {
    // Each line has the fields symbol, interval, date, open 1, high 2, low 0.5, close i, volume 10
    // * i and a trailing 0; adding 100000 and keeping four digits zero-pads the day, so i = 7
    // gives "100007" and then "0007".
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += "ACME,D,2001" + QByteArray::number(100000 + i).right(4) + ",1,2,0.5," + QByteArray::number(i) +
               "," + QByteArray::number(10 * i) + ",0\r\n";
    return out;
}

class QuickChartTest : public ::testing::Test {
protected:
    // The data folder is made before any test writes into it, and each Message change is logged so
    // a test can still check a message after a later one has replaced chart.message.
    QuickChartTest() {
        QDir(program.path()).mkdir("data");
        chart.onChange = [this](QuickChart::Change c) {
            if (c == QuickChart::Change::Message) messages << chart.message;
        };
    }
    // Windows opened by one test are destroyed here so they do not carry over into the next test.
    ~QuickChartTest() override { Forms::destroyAll(); }
    QString file(const QString& name) const { return program.file(name); }
    QString data(const QString& name) const { return program.path() + "/data/" + name; }
    // The settings file is read as Latin-1 so it can be compared with the exact text the chart
    // saved, including its CRLF line ends.
    QString settingsText() const {
        return QString::fromLatin1(readAll(file("PelmoraQuickChartSettings.txt")));
    }

    TempProgramFolder program;
    ScopedScriptedDialogs script;
    QuickChart chart;
    QStringList messages;
};

// The default view is 100 days plus the newest, so 250 days chart days 150 to 250; volumes are
// scaled so the highest volume shown is 100.
TEST_F(QuickChartTest, ShowsTheNewestDaysAndOneMore) {
    writeAll(data("A.csv"), days(250));
    chart.StartUp();
    chart.OutsideChartLoadMain(data("A.csv"));
    EXPECT_EQ(chart.QuickChartDayCount, 250);
    ASSERT_EQ(chart.closeChart.size(), 101u); // days 150 to 250
    EXPECT_EQ(chart.closeChart.front(), 150);
    EXPECT_EQ(chart.closeChart.back(), 250);
    EXPECT_EQ(chart.volumeChart.size(), 101u);
    EXPECT_EQ(chart.volumeChart.back(), 100);
    EXPECT_EQ(chart.volumeChart.front(), 60); // 1500 / (2500 / 100)
    EXPECT_EQ(chart.scrollMin, 1);
    EXPECT_EQ(chart.scrollMax, 250);
    // The scroll value is the number of days shown minus one, and its range runs from 1 to the day
    // count.
    EXPECT_EQ(chart.scrollValue, 100);
    EXPECT_EQ(chart.ChartedFlag, -1);
    EXPECT_EQ(chart.caption, "pelmoraQuickChart - " + data("A.csv"));
    EXPECT_TRUE(messages.contains("File Loader - Initalizing : " + data("A.csv")));
    EXPECT_TRUE(messages.contains("File Loader - Loading Line :  250"));
    EXPECT_FALSE(QFileInfo::exists(file("PelmoraQuickChartSettings.txt"))); // nothing written yet

    // Moving the bar to 30 shows 31 days and saves the settings at once, with the count written
    // behind a leading space.
    chart.scrollChanged(30);
    ASSERT_EQ(chart.closeChart.size(), 31u); // days 220 to 250
    EXPECT_EQ(chart.closeChart.front(), 220);
    EXPECT_EQ(settingsText(),
              "AnzahlDatenZeigen\r\n 30\r\nVQCHistoricDataFolder\r\n" + chart.folder + "\r\n");

    // Showing all 250 days sets the count to 249, which keeps the rule that the days shown are the
    // count plus one.
    chart.DisplayAllData();
    EXPECT_EQ(chart.closeChart.size(), 250u);
    EXPECT_EQ(chart.AnzahlDatenZeigen, 249);
    EXPECT_TRUE(settingsText().startsWith("AnzahlDatenZeigen\r\n 249\r\n"));
}

// Sixty days are fewer than the default 101, so every day is charted and the scroll value is
// capped at the day count, not 100.
TEST_F(QuickChartTest, AShortFileIsChartedWhole) {
    writeAll(data("A.csv"), days(60));
    chart.StartUp();
    chart.OutsideChartLoadMain(data("A.csv"));
    EXPECT_EQ(chart.closeChart.size(), 60u);
    EXPECT_EQ(chart.scrollValue, 60);
    EXPECT_EQ(chart.scrollMax, 60);
}

// The shares are scaled against the largest volume: with 200 as the peak, 100 gives 50 and 50
// gives 25. When all volumes are zero the output is left as it was, so there is no division by
// zero.
TEST_F(QuickChartTest, VolumeShares) {
    std::vector<double> volume = {0, 100, 200, 50};
    std::vector<int16_t> percent(4, 0);
    QuickChart::VolumePercentCalculation(volume, 3, percent);
    EXPECT_EQ(percent, std::vector<int16_t>({0, 50, 100, 25}));
    std::vector<double> none = {0, 0, 0};
    std::vector<int16_t> zero(3, 7);
    QuickChart::VolumePercentCalculation(none, 2, zero);
    EXPECT_EQ(zero, std::vector<int16_t>({7, 7, 7})); // nothing computed
    // A volume of 1 against a peak of 200 gives exactly 0.5, which shows how a half is rounded.
    std::vector<double> halves = {0, 1, 200};
    std::vector<int16_t> shares(3, 0);
    QuickChart::VolumePercentCalculation(halves, 2, shares);
    EXPECT_EQ(shares[1], 0); // 0.5 goes to the even 0
}

// A file that fails to load is still counted as one day, with a single zero in each chart, and the
// load beeps.
TEST_F(QuickChartTest, TheEditorsHeaderLineIsPassedOverAndAnyOtherTextLineIsALoadError) {
    // The rule of the analysis loader: a first line of column names only, no digit in it.
    const struct {
        const char* label;
        QByteArray head;
        bool loads;
    } cases[] = {
        {"the editor's header line", "Symbol,Interval,Date,Open,High,Low,Close,Volume,Others\r\n", true},
        {"a header line with a digit", "Symbol,Interval,Date,Open,High,Low,Close,Volume,Other2\r\n", false},
        {"two header lines", "Symbol,Interval,Date,Open,High,Low,Close,Volume,Others\r\nSymbol,D\r\n", false},
    };
    chart.StartUp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeAll(data("H.csv"), c.head + days(3));
        // Messages are cleared for each case so that an error logged by an earlier case cannot
        // satisfy this one.
        messages.clear();
        const auto beeps = platform::beepCount();
        chart.OutsideChartLoadMain(data("H.csv"));
        const bool error = messages.contains(
            "File Load Error, Check Datas in File Or Converter Input Settings : " + data("H.csv"));
        EXPECT_EQ(error, !c.loads);
        if (c.loads) {
            EXPECT_EQ(chart.QuickChartDayCount, 3);
            EXPECT_EQ(chart.closeChart, std::vector<double>({1, 2, 3}));
        } else {
            EXPECT_GT(platform::beepCount(), beeps);
            EXPECT_EQ(chart.QuickChartDayCount, 1);
            EXPECT_EQ(chart.closeChart, std::vector<double>({0}));
            EXPECT_EQ(chart.volumeChart, std::vector<double>({0}));
        }
    }
}

// A missing file empties both charts and sets the day count to 0, but it still puts the path in
// the caption.
TEST_F(QuickChartTest, AMissingOrEmptyFileClearsTheChartsAndSaysSo) {
    writeAll(data("A.csv"), days(20));
    writeAll(data("E.csv"), "");
    chart.StartUp();
    chart.OutsideChartLoadMain(data("A.csv"));
    ASSERT_EQ(chart.closeChart.size(), 20u);

    chart.OutsideChartLoadMain(data("GONE.csv"));
    EXPECT_TRUE(chart.closeChart.empty());
    EXPECT_TRUE(chart.volumeChart.empty());
    EXPECT_EQ(chart.QuickChartDayCount, 0);
    EXPECT_EQ(chart.message, "File does not exist : " + data("GONE.csv"));
    EXPECT_EQ(chart.caption, "pelmoraQuickChart - " + data("GONE.csv"));
    chart.scrollChanged(5); // nothing is charted: the bar does nothing
    EXPECT_TRUE(chart.closeChart.empty());

    // A.csv is loaded again first, so the empty file is shown to clear charts that were full.
    chart.OutsideChartLoadMain(data("A.csv"));
    chart.OutsideChartLoadMain(data("E.csv"));
    EXPECT_TRUE(chart.closeChart.empty());
    EXPECT_EQ(chart.message, "File Exists, but no Data in it : " + data("E.csv"));
}

// A file of more lines than a chart holds: the reason is shown first, then one beep.
TEST_F(QuickChartTest, AFileOfMoreLinesThanAChartHoldsIsRefusedReasonFirst) {
    // The file has two more lines than the chart buffer holds; the line contents do not matter,
    // because the length alone refuses the file.
    writeAll(data("BIG.csv"), QByteArray("x\r\n").repeated(QuickChart::kChartBufferSize + 2));
    chart.StartUp();
    // The lambda supplies the text the watch records, so seen lists what chart.message read at
    // each beep.
    const BeepWatch beeps([this] { return chart.message; });
    chart.OutsideChartLoadMain(data("BIG.csv"));
    // value(0) gives an empty string when no refusal was logged, and the assert then prints the
    // whole message log.
    const QString refusal = messages.filter("File Too Large, Not Read : ").value(0);
    ASSERT_FALSE(refusal.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(refusal.startsWith("File Too Large, Not Read : " + data("BIG.csv")));
    // No beep while the load's first text stood; the refusal's beep came with its reason shown (the
    // message log's own lines beep as well, before and after).
    EXPECT_TRUE(beeps.seen.filter("File Loader - Initalizing").isEmpty())
        << beeps.seen.join('\n').toStdString();
    EXPECT_TRUE(beeps.seen.contains(refusal)) << beeps.seen.join('\n').toStdString();
    EXPECT_TRUE(chart.closeChart.empty());
}

// With no settings files, StartUp uses the program folder and writes no settings file.
TEST_F(QuickChartTest, StartUpFolders) {
    chart.StartUp();
    EXPECT_EQ(chart.folder, platform::programFolder());
    EXPECT_EQ(chart.message, "No Demo Saved Settings Loaded - System Ready");
    EXPECT_FALSE(QFileInfo::exists(file("PelmoraQuickChartSettings.txt")));

    // A demo settings file with HistoricDataFolder sets the folder for a chart started after it.
    writeAll(file("DemoSavedSettingsPLM.csv"),
             ("HistoricDataFolder\r\n" + program.path() + "/data/\r\n").toLatin1());
    QuickChart demo;
    demo.StartUp();
    EXPECT_EQ(demo.folder, program.path() + "/data/");

    // A user settings file takes priority over the demo file; its count of 40 is read despite the
    // leading space.
    writeAll(file("PelmoraQuickChartSettings.txt"),
             "AnzahlDatenZeigen\r\n 40\r\nVQCHistoricDataFolder\r\n" + program.path().toLatin1() + "\r\n");
    writeAll(data("A.csv"), days(2));
    QuickChart saved;
    saved.StartUp();
    EXPECT_EQ(saved.AnzahlDatenZeigen, 40);
    EXPECT_EQ(saved.folder, program.path());
    EXPECT_EQ(saved.message, "User Saved Settings Loaded : " + program.path());
    // The list shows only the files of the chosen folder, so the data subfolder and A.csv inside
    // it are not listed.
    EXPECT_EQ(saved.fileList.names(),
              QStringList({"DemoSavedSettingsPLM.csv", "PelmoraQuickChartSettings.txt"}));
}

// The scripted answer has no trailing slash, and the folder is stored and saved with one added.
TEST_F(QuickChartTest, HistoricDataPathIsSavedAndAClickChartsTheFile) {
    writeAll(data("A.csv"), days(5));
    chart.StartUp();
    script.answer(program.path() + "/data");
    chart.SetHistoricDataFolder();
    EXPECT_EQ(chart.folder, program.path() + "/data/");
    EXPECT_TRUE(settingsText().endsWith("VQCHistoricDataFolder\r\n" + program.path() + "/data/\r\n"));
    // Setting the list index fires onClick, and the hook wired to fileListClick charts the only
    // file, A.csv.
    chart.fileList.onClick = [this] { chart.fileListClick(); };
    chart.fileList.setListIndex(0);
    EXPECT_EQ(chart.QuickChartDayCount, 5);
    EXPECT_EQ(chart.caption, "pelmoraQuickChart - " + program.path() + "/data/A.csv");
}

// Thirty days are fewer than the default view, so all of them are shown and the scroll maximum and
// value are both 30.
TEST_F(QuickChartTest, WindowDrawsBothCharts) {
    writeAll(data("A.csv"), days(30));
    frmPelmoraQuickChart& w = viewers::showQuickChart();
    w.OutsideChartLoadMain(data("A.csv"));
    EXPECT_EQ(w.windowTitle(), "pelmoraQuickChart - " + data("A.csv"));
    EXPECT_EQ(w.HScroll1->maximum(), 30);
    EXPECT_EQ(w.HScroll1->value(), 30);
    const QImage& close = w.closePicture.image();
    const QRgb line = qbColorRgb(1);
    // Pixels in QB color 1 are counted over the whole close picture; a line drawn across the chart
    // needs more than half the width in such pixels.
    int linePixels = 0;
    for (int y = 0; y < close.height(); ++y)
        for (int x = 0; x < close.width(); ++x)
            linePixels += close.pixel(x, y) == line;
    EXPECT_GT(linePixels, close.width() / 2);
    // The newest day has the highest volume: its bar reaches from the base line to near the top.
    const QImage& volume = w.volumePicture.image();
    // toPixels maps day 30 at value 0 to picture pixels, which gives the column of the newest
    // day's volume bar.
    const int x = static_cast<int>(w.volumePicture.toPixels(30, 0).x());
    int barPixels = 0;
    for (int y = 0; y < volume.height(); ++y)
        barPixels += volume.pixel(x, y) == qbColorRgb(2);
    EXPECT_GT(barPixels, volume.height() * 3 / 4);
}

} // namespace
