#include "../trend/family_fixture.h"
#include "analysis/control/go_control.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/bollinger_band.h"
#include "analysis/families/channels/centred_weighted_channel.h"
#include "analysis/families/channels/pivot_point.h"
#include "analysis/families/channels/typical_standart_channel.h"
#include "analysis/families/channels/volatility_channel.h"
#include "analysis/families/channels/weighted_average_channel.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "channel_test_support.h"
#include "platform/files.h"
#include "platform/forms.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A price file of weekday records with the wavy closes, high and low around them.
QByteArray priceFile(const char* symbol, int days, double phase) {
    const std::vector<double> closes = channel_tests::wavy(days, phase);
    return weekdayPriceFile(symbol, weekdaysFrom(vb::dateSerial(2010, 1, 4), static_cast<int>(closes.size())),
                            PriceDigits::Cents, [&closes](int i) {
                                const double c = closes[static_cast<size_t>(i - 1)];
                                return PriceBar{c - 0.2, c + 0.8, c - 0.7, c, 5000.0};
                            });
}

// The analysis window: its file list names the file each run loads.
class ChannelFamiliesGoForAll : public ProgramFolderTest {
protected:
    ChannelFamiliesGoForAll() {
        mf = &Forms::get<frmZZMainframe>();
        QObject::connect(mf, &frmZZMainframe::messageShown, [this](const QString& text) {
            shown << text;
            // The evaluator's rows when a file's run ends.
            if (text.startsWith("Main Control calculation, Completed.")) {
                QStringList rows;
                for (int r = 1; r < results().rows(); ++r)
                    rows << results().text(r, results().findColumnByHeader("Ticker")) + " " +
                                results().text(r, results().findColumnByHeader("SystemName"));
                rowsPerFile << rows;
            }
        });
    }
    ~ChannelFamiliesGoForAll() override { Forms::destroyAll(); }
    FlexGrid& results() { return evaluation::evaluatorOf(*mf).MSFGSignalEvaluator; }
    // Two price files in the listed folder.
    void listTwoFiles() {
        const QString data = folder.path() + "/data";
        QDir().mkpath(data);
        writeAll(data + "/AAA.csv", priceFile("AAA", 260, 0));
        writeAll(data + "/BBB.csv", priceFile("BBB", 300, 1.3));
        mf->HistoricDataFolderVSQT = data + "/";
        mf->fileListerBox.setPath(data);
    }
    // Each file's evaluator rows hold the systems once, under the file's ticker, and no other row.
    void expectRowsPerFile(const QStringList& systems) {
        ASSERT_EQ(rowsPerFile.size(), 2);
        for (const QStringList& rows : rowsPerFile) {
            ASSERT_EQ(rows.size(), systems.size());
            const QString ticker = rows.first().section(' ', 0, 0);
            for (const QString& name : systems)
                EXPECT_TRUE(rows.contains(ticker + " " + name)) << name.toStdString();
        }
        EXPECT_NE(rowsPerFile[0].first().section(' ', 0, 0), rowsPerFile[1].first().section(' ', 0, 0));
    }

    ScopedScriptedDialogs dialogs;
    frmZZMainframe* mf = nullptr;
    QStringList shown;
    QList<QStringList> rowsPerFile;
};

TEST_F(ChannelFamiliesGoForAll, EveryFamilyOnDrawsAndFillsTheEvaluatorForEachFile) {
    listTwoFiles();
    families::tscUserValuesPosition(*mf) = {};
    mf->ChannelAnalyseByTovrinChartIndicatorOnOff = 1;
    mf->ChannelTVC1OnOff = 1;
    mf->ChannelTVCStaticTradingSystemtOnOff = 1;
    mf->TovrinscherAngleOfDirectionChartIndicatorOnOff = 1;
    mf->BollingerBandChartIndicatorOnOff = 1;
    mf->BollingerBandSTSOnOff = 1;
    mf->TBC1Calculate = 1;
    mf->TBCSTSOnOff = 1;
    mf->TBCDrawChannelRiskOscilatorOnOff = 1;

    GoForAllMainControl(*mf);

    // Every dispatched row of the four families with systems, once per file, in chain order.
    QStringList perFile;
    for (const auto& row : families::tscTradingSystems)
        if (row.dispatched) perFile << row.SystemName;
    for (const auto& row : families::volatilityTradingSystems)
        if (row.dispatched) perFile << row.SystemName;
    for (const auto& row : families::bollingerTradingSystems)
        if (row.dispatched) perFile << row.SystemName;
    ASSERT_EQ(perFile.size(), 9);
    expectRowsPerFile(perFile);
    // Each family's chart part ran for both files.
    for (const char* text :
         {"Channel by Tovrin calculation ...", "Typical Standart Channel calculation, completed 21",
          "Tovrinscher Angle of Direction calculation, completed", "Bollinger Band calculation, completed",
          "Volatility Channel caculation, completed"})
        EXPECT_GE(shown.count(text), 2) << text;
}

TEST_F(ChannelFamiliesGoForAll, SecondFamiliesDrawAndFillTheEvaluatorForEachFile) {
    listTwoFiles();
    mf->CeMAWChannel1ChartIndicatorOnOff = 1;
    mf->CeMAWChannelStaticTradingSystemOnOff = 1;
    mf->KeltnerChannelOnOff = 1;
    mf->WMAChannelChartIndicatorOnOff = 1;
    mf->WMACStaticTradingSystemOnOff = 1;
    mf->PivotPointChartIndicatorOnOff = 1;
    mf->PivotPointStaticTradingSystemOnOff = 1;

    GoForAllMainControl(*mf);

    // The dispatched rows in chain order: pivot point, centred channel, weighted-average channel.
    QStringList perFile;
    for (const auto& row : families::pivotPointTradingSystems)
        if (row.dispatched) perFile << row.SystemName;
    for (const auto& row : families::ceMAWTradingSystems)
        if (row.dispatched) perFile << row.SystemName;
    for (const auto& row : families::wmaChannelTradingSystems)
        if (row.dispatched) perFile << row.SystemName;
    ASSERT_EQ(perFile.size(), 5);
    expectRowsPerFile(perFile);
    // Per file the chart part and the system each compute; the Keltner channels have no system.
    for (const char* text :
         {"Pivot Point calculation, completed", "Centered MAW Channel 1 calculation, completed"})
        EXPECT_EQ(shown.count(text), 4) << text;
    EXPECT_EQ(shown.count("Keltner Channels calculation, completed"), 2);
    // The live system's position file was written in the program folder.
    QStringList lines;
    ASSERT_TRUE(platform::readLines(mf->ActualTradeConditionsFile, lines, platform::kListFileLimit));
    EXPECT_EQ(lines.value(0), "OpenLongPositionFlag");
}

// The live channel system's position passes from file to file. In a batch it is held in the
// analysis object and its file is written at the batch's first change and at its end; each file's
// run still starts from what the last run left, as runs one by one (each writing the file) do.
class LivePositionInABatch : public ChannelFamiliesGoForAll {
protected:
    LivePositionInABatch() {
        const QString data = folder.path() + "/data";
        QDir().mkpath(data);
        for (int k = 0; k < 3; ++k)
            writeAll(data + "/" + names[k] + ".csv", priceFile(names[k], 120 + 7 * k, phases[k]));
        mf->HistoricDataFolderVSQT = data + "/";
        mf->fileListerBox.setPath(data);
        mf->CeMAWChannel1ChartIndicatorOnOff = 1;
        mf->CeMAWChannelStaticTradingSystemOnOff = 1;
        QObject::connect(mf, &frmZZMainframe::messageShown, [this](const QString& text) {
            if (text.startsWith("Main Control calculation, Completed.")) {
                wholeRows << wholeRow();
                fileAtRunEnd << conditions();
            }
        });
    }
    // The evaluator's row of the live system, every cell but its rank (a batch ranks at its end).
    QString wholeRow() {
        FlexGrid& grid = results();
        const int name = grid.findColumnByHeader("SystemName");
        const int rank = grid.findColumnByHeader("Rank");
        for (int r = 1; r < grid.rows(); ++r) {
            if (grid.text(r, name) != families::ceMAWTradingSystems[0].SystemName) continue;
            QStringList cells;
            for (int c = 0; c < grid.cols(); ++c)
                if (c != rank) cells << grid.text(r, c);
            return cells.join('|');
        }
        return {};
    }
    QStringList conditions() const {
        QStringList lines;
        platform::readLines(mf->ActualTradeConditionsFile, lines, platform::kListFileLimit);
        return lines;
    }
    void startFrom(const QStringList& lines) {
        ASSERT_TRUE(platform::writeLinesAtomic(mf->ActualTradeConditionsFile, lines));
    }

    const char* names[3] = {"AAA", "BBB", "CCC"};
    const double phases[3] = {0, 2.1, 4.4};
    // An open position bought far below the first file's prices: its first day exits with a gain.
    const QStringList openAt50{"OpenLongPositionFlag", " 1", "OpenPositionPrice", " 50"};
    QStringList wholeRows;
    QList<QStringList> fileAtRunEnd;
};

TEST_F(LivePositionInABatch, EachFileStartsFromTheLastFilesPositionAndTheFileGetsTheLastOne) {
    // The files one by one, each run writing the file.
    startFrom(openAt50);
    for (const char* name : names) {
        mf->aFileName = QString(name) + ".csv";
        mainframe::MainControl(*mf);
    }
    const QStringList oneByOne = wholeRows;
    const QList<QStringList> states = fileAtRunEnd;
    ASSERT_EQ(oneByOne.size(), 3);
    for (const QString& row : oneByOne)
        ASSERT_FALSE(row.isEmpty());
    // The positions differ from file to file, so a run that missed the last one's would differ.
    ASSERT_NE(states[0], openAt50);
    ASSERT_TRUE(states[0] != states[1] || states[1] != states[2]);

    wholeRows.clear();
    fileAtRunEnd.clear();
    startFrom(openAt50);
    GoForAllMainControl(*mf);
    EXPECT_EQ(wholeRows, oneByOne);
    // The batch's first change is written at once, the last file's state when the batch ends.
    ASSERT_EQ(fileAtRunEnd.size(), 3);
    EXPECT_EQ(fileAtRunEnd.first(), states.first());
    EXPECT_EQ(conditions(), states.last());
    EXPECT_EQ(shown.filter("Could Not Write to Result File").size(), 0);

    // A second batch reads the file again.
    wholeRows.clear();
    startFrom(openAt50);
    GoForAllMainControl(*mf);
    EXPECT_EQ(wholeRows, oneByOne);
}

TEST_F(LivePositionInABatch, AFileThatCannotBeWrittenFailsForEveryRunAsOneByOne) {
    // Each run finds no position, as the file was never written, and says so.
    mf->ActualTradeConditionsFile = folder.path() + "/missing/folder/ActualTradeConditions.csv";
    for (const char* name : names) {
        mf->aFileName = QString(name) + ".csv";
        mainframe::MainControl(*mf);
    }
    const QStringList oneByOne = wholeRows;
    const qsizetype failures = shown.filter("Could Not Write to Result File : ").size();
    ASSERT_GE(failures, 2);
    wholeRows.clear();
    shown.clear();
    GoForAllMainControl(*mf);
    EXPECT_EQ(wholeRows, oneByOne);
    EXPECT_EQ(shown.filter("Could Not Write to Result File : ").size(), failures);
    EXPECT_FALSE(QFile::exists(mf->ActualTradeConditionsFile));
}

} // namespace
