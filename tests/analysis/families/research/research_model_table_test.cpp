#include "analysis/families/research/research_model_table.h"
#include "research_study_fixture.h"
#include <gtest/gtest.h>

namespace {

using namespace families::research;

class ModelTable : public ResearchStudyTest {
protected:
    // One ticker row: column 2 the ticker, column 8 its index symbol.
    void tickerRow(int row, const QString& ticker, const QString& index) {
        if (mf->TickerInfoTable.size() <= size_t(row)) mf->TickerInfoTable.resize(size_t(row) + 1);
        mainframe::TickerInfoRow r{};
        r[1] = ticker;
        r[7] = index;
        mf->TickerInfoTable[size_t(row)] = r;
        mf->TickerInfoRowCount = std::max<double>(mf->TickerInfoRowCount, row);
    }
    QString indexFolder() {
        const QString f = folder.path() + "/historic/";
        QDir().mkpath(f);
        mf->HistoricDataFolderVSQT = f;
        return f;
    }
    ModelResearchData data;
};

TEST_F(ModelTable, ReaderFindsTheIndexOfTheFirstMatchingTickerRow) {
    const QString f = indexFolder();
    writeAll(f + "^GDAXI.csv", "02.01.2020,10,12,9,11,500\r\n03.01.2020;11;13;10;12;0\r\n"
                               "06.01.2020,12,14,11,13,77 shares\r\n");
    writeAll(f + "OTHER.csv", "02.01.2020,1,1,1,1,1\r\n");
    tickerRow(1, "sap", "^GDAXI");
    tickerRow(2, "SAP", "OTHER");
    mf->aFileName = "SAP.csv";
    bool NoIndexData = false;
    IndexDataFileReader(*mf, data, NoIndexData);
    EXPECT_FALSE(NoIndexData);
    ASSERT_EQ(data.IndexDaysRead, 3);
    EXPECT_EQ(data.IndexDatumK[1], vb::dateSerial(2020, 1, 2));
    EXPECT_EQ(data.IndexOpenK[2], 11);
    EXPECT_EQ(data.IndexHighK[2], 13);
    EXPECT_EQ(data.IndexLowK[3], 11);
    EXPECT_EQ(data.IndexCloseK[3], 13);
    EXPECT_EQ(data.IndexVolumeK[1], 500);
    EXPECT_EQ(data.IndexVolumeK[2], 1); // a volume of 0 is stored as 1
    EXPECT_EQ(data.IndexVolumeK[3], 77);
}

TEST_F(ModelTable, ReaderReportsNoIndexDataWithoutAUsableRowOrFile) {
    const QString f = indexFolder();
    writeAll(f + "BAD.csv", "02.01.2020,10,12\r\n");
    writeAll(f + "TEXT.csv", "02.01.2020,10,12,9,11,1\r\n03.01.2020,x,12,9,11,1\r\n");
    writeAll(f + "EMPTY.csv", "");
    writeAll(folder.path() + "/SECRET.csv", "02.01.2020,10,12,9,11,1\r\n");
    struct Case {
        const char* index;
        const char* message; // part of the reported text, or "" when nothing is reported
    };
    const Case cases[] = {
        {"", ""},
        {"Enter Data", ""},
        {"MISSING", "missing or unreadable"},
        {"BAD", "line 1 unreadable"},
        {"TEXT", "line 2 unreadable"},
        {"EMPTY", "holds no day"},
        {"../SECRET", "refused"},
        {"A B", "refused"},
        {"..", "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        mf->TickerInfoTable.clear();
        mf->TickerInfoRowCount = 0;
        tickerRow(1, "SAP", c.index);
        mf->aFileName = "SAP.csv";
        shown.clear();
        bool NoIndexData = false;
        IndexDataFileReader(*mf, data, NoIndexData);
        EXPECT_TRUE(NoIndexData);
        EXPECT_EQ(data.IndexDaysRead, 0);
        if (*c.message)
            EXPECT_TRUE(shownContains(c.message)) << shown.join("|").toStdString();
        else
            EXPECT_TRUE(shown.isEmpty());
    }
    // No row at all: the table of a running system is empty.
    mf->TickerInfoTable.clear();
    mf->TickerInfoRowCount = 0;
    bool NoIndexData = false;
    IndexDataFileReader(*mf, data, NoIndexData);
    EXPECT_TRUE(NoIndexData);
    // A row count beyond the table finds nothing beyond it.
    mf->TickerInfoRowCount = 50;
    NoIndexData = false;
    IndexDataFileReader(*mf, data, NoIndexData);
    EXPECT_TRUE(NoIndexData);
}

TEST_F(ModelTable, ReaderPassesOverAHeaderAndStopsAtTheLastDayItHolds) {
    const QString f = indexFolder();
    QByteArray longFile = "Date,Open,High,Low,Close,Volume\r\n";
    for (int d = 0; d < 25003; ++d)
        longFile += vb::dateText(vb::dateSerial(1950, 1, 1) + d).toLatin1() + ",1,2,0.5," +
                    QByteArray::number(d + 1) + ",10\n";
    writeAll(f + "LONG.csv", longFile);
    tickerRow(1, "SAP", "LONG");
    mf->aFileName = "sap.csv";
    bool NoIndexData = false;
    IndexDataFileReader(*mf, data, NoIndexData);
    EXPECT_FALSE(NoIndexData);
    EXPECT_EQ(data.IndexDaysRead, 25000);
    EXPECT_EQ(data.IndexCloseK[25000], 25000);
    EXPECT_TRUE(shownContains("more than 25000 days"));
}

TEST_F(ModelTable, CorrelationOfTheLastSpanDays) {
    std::vector<double> a(30), same(30), negated(30), flat(30, 4.0), other(30);
    for (int i = 0; i < 30; ++i) {
        a[size_t(i)] = (i * 7) % 11;
        same[size_t(i)] = a[size_t(i)];
        negated[size_t(i)] = -a[size_t(i)];
        other[size_t(i)] = i % 3;
    }
    mf->PeriodenCounter = 29;
    struct Case {
        const std::vector<double>* b;
        double expected;
    };
    // The plain Pearson coefficient over days 9..29 of a and `other`.
    double sa = 0, sb = 0;
    for (int i = 9; i <= 29; ++i)
        sa += a[size_t(i)], sb += other[size_t(i)];
    const double ma = sa / 21, mb = sb / 21;
    double cov = 0, va = 0, vb2 = 0;
    for (int i = 9; i <= 29; ++i) {
        cov += (a[size_t(i)] - ma) * (other[size_t(i)] - mb);
        va += (a[size_t(i)] - ma) * (a[size_t(i)] - ma);
        vb2 += (other[size_t(i)] - mb) * (other[size_t(i)] - mb);
    }
    const Case cases[] = {{&same, 1}, {&negated, -1}, {&other, cov / std::sqrt(va * vb2)}};
    for (const Case& c : cases) {
        shown.clear();
        CorrelationCoefficientCalculation(*mf, data, a, *c.b, 21);
        EXPECT_NEAR(data.IndexCorrelationCoefficient, c.expected, 1e-12);
        EXPECT_EQ(shown, QStringList({"Correlation Coefficient calculation ...",
                                      "Correlation Coefficient calculation, completed"}));
    }
    // A constant series: the root is 0, the coefficient stays 0 and the error is posted.
    data.IndexCorrelationCoefficient = 0.5;
    shown.clear();
    CorrelationCoefficientCalculation(*mf, data, a, flat, 21);
    EXPECT_EQ(data.IndexCorrelationCoefficient, 0);
    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1],
              "Correlation Coefficient calculation, division error, calculation failed, check data");
    // Fewer days than the span: the window begins at day 1; no day at all is the division error.
    mf->PeriodenCounter = 5;
    CorrelationCoefficientCalculation(*mf, data, a, same, 21);
    EXPECT_NEAR(data.IndexCorrelationCoefficient, 1, 1e-12);
    mf->PeriodenCounter = 0;
    shown.clear();
    CorrelationCoefficientCalculation(*mf, data, a, same, 21);
    EXPECT_EQ(data.IndexCorrelationCoefficient, 0);
    EXPECT_TRUE(shownContains("division error"));
}

TEST_F(ModelTable, IndexCorrelationRunsOnlyWhenSwitchedOnAndTheIndexCoversTheFile) {
    const QString f = indexFolder();
    QByteArray index;
    std::vector<double> closes;
    for (int d = 1; d <= 30; ++d) {
        closes.push_back(100 + (d * 13) % 7);
        index += vb::dateText(vb::dateSerial(2020, 1, d)).toLatin1() + ",1,1,1," +
                 QByteArray::number(2 * closes.back() + 1) + ",1\r\n";
    }
    writeAll(f + "IDX.csv", index);
    tickerRow(1, "SAP", "IDX");
    mf->aFileName = "SAP.csv";
    setCloses(closes);
    data.IndexCorrelationCoefficient = 0.25;
    mf->IndexCorrelationCoefficientOnOff = 0;
    IndexCorrelationMainControl(*mf, data);
    EXPECT_EQ(data.IndexCorrelationCoefficient, 0.25);
    EXPECT_TRUE(shown.isEmpty());
    mf->IndexCorrelationCoefficientOnOff = 1;
    IndexCorrelationMainControl(*mf, data);
    EXPECT_NEAR(data.IndexCorrelationCoefficient, 1, 1e-12);
    // An index shorter than the price file correlates nothing.
    closes.push_back(100);
    setCloses(closes);
    data.IndexCorrelationCoefficient = 0.25;
    shown.clear();
    IndexCorrelationMainControl(*mf, data);
    EXPECT_EQ(data.IndexCorrelationCoefficient, 0.25);
    EXPECT_TRUE(shownContains("fewer days than the price file"));
    // No index row: nothing computed, the coefficient keeps its value.
    mf->TickerInfoTable.clear();
    mf->TickerInfoRowCount = 0;
    IndexCorrelationMainControl(*mf, data);
    EXPECT_EQ(data.IndexCorrelationCoefficient, 0.25);
}

TEST_F(ModelTable, NewRowsAndTheExportFromTheHundredthRowOn) {
    NewModelMainControl(*mf);
    NewModelMainControl(*mf);
    EXPECT_EQ(mf->TickerInfoRowCount, 2);
    EXPECT_EQ(mf->CompanyDescriptionIndex, 2);

    const QString path = file("tickers.csv");
    writeAll(path, "old\r\n");
    mf->TickerInfoTable.assign(101, mainframe::TickerInfoRow{});
    for (int r = 1; r <= 100; ++r)
        for (int c = 0; c < 11; ++c)
            mf->TickerInfoTable[size_t(r)][size_t(c)] = QString("r%1,c%2").arg(r).arg(c + 1);
    mf->TickerInfoRowCount = 99;
    TickerInfoTableExport(*mf, path);
    EXPECT_EQ(readAll(path), "old\r\n"); // 99 rows: the file is not even emptied
    mf->TickerInfoRowCount = 100;
    TickerInfoTableExport(*mf, path);
    const QList<QByteArray> lines = readAll(path).split('\n');
    ASSERT_EQ(lines.size(), 101); // 100 lines and the empty piece after the last line end
    EXPECT_EQ(lines[0], "r1,c1,r1c2,r1c3,r1c4,r1c5,r1c6,r1c7,r1c8,r1c9,r1c10,r1c11\r");
    EXPECT_EQ(lines[99], "r100,c1,r100c2,r100c3,r100c4,r100c5,r100c6,r100c7,r100c8,r100c9,r100c10,r100c11\r");

    // The table's last row is the end.
    mf->TickerInfoRowCount = mainframe::kTickerInfoLastRow;
    NewModelMainControl(*mf);
    EXPECT_EQ(mf->TickerInfoRowCount, mainframe::kTickerInfoLastRow);
    EXPECT_TRUE(shownContains("full"));
}

TEST_F(ModelTable, PredictionValuesAndTheirAverages) {
    double r = 0;
    SafeDivide(r, 5, 0);
    EXPECT_EQ(r, 5);
    SafeDivide(r, 6, 3);
    EXPECT_EQ(r, 2);

    // t = 1: weights 1 and 3 on k = -2 and 4; t = 2: no weight, the values are summed as they stand
    // (and none is read: each k is visited only when it has a weight); t = 3 lies beyond PredictionTime.
    PredictionTable values(5), weights(5);
    values.set(-2, 1, 10);
    weights.set(-2, 1, 1);
    values.set(4, 1, 20);
    weights.set(4, 1, 3);
    values.set(0, 2, 7);
    values.set(1, 3, 9);
    weights.set(1, 3, 1);
    mf->PredictionTime = 2;
    std::vector<double> out(10, -1.0);
    SingleModelPredictionValuesCalculator(*mf, out, values, weights);
    // Every whole k is visited several times, each visit adding its value and weight again: the
    // mean is unchanged by the repetition only when both k are visited equally often.
    double sumV = 0, sumW = 0;
    for (double k = -10; k <= 10; k += 0.1) {
        const int64_t row = vb::toWhole(k);
        if (row == -2) sumV += 10, sumW += 1;
        if (row == 4) sumV += 20, sumW += 3;
    }
    EXPECT_EQ(out[1], sumV / sumW);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], -1); // not visited
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(shown, QStringList({"Singel Model Prediction Values Calculator"}));

    ModelResearchData d;
    mf->PeriodenCounter = 3;
    mf->PredictionTime = 1;
    d.ModelPredictionSum[1] = 6, d.ModelPredictionCount[1] = 2;
    d.ModelPredictionSum[2] = 6, d.ModelPredictionCount[2] = 0.5;
    d.ModelPredictionSum[4] = 8, d.ModelPredictionCount[4] = 4;
    d.ModelPredictionSum[5] = 8, d.ModelPredictionCount[5] = 4;
    d.ModelPredictionAverage[7] = 99;
    PredictionValueAveraging(*mf, d);
    EXPECT_EQ(d.ModelPredictionAverage[1], 3);
    EXPECT_EQ(d.ModelPredictionAverage[2], 6); // a count of 0.5 keeps the sum
    EXPECT_EQ(d.ModelPredictionAverage[3], 0);
    EXPECT_EQ(d.ModelPredictionAverage[4], 2);
    EXPECT_EQ(d.ModelPredictionAverage[5], 0); // beyond N + PredictionTime
    EXPECT_EQ(d.ModelPredictionAverage[7], 0); // emptied first
    // Far beyond the lists: kept inside them.
    mf->PeriodenCounter = 25000;
    mf->PredictionTime = 500;
    d.ModelPredictionSum[25000] = 4, d.ModelPredictionCount[25000] = 2;
    PredictionValueAveraging(*mf, d);
    EXPECT_EQ(d.ModelPredictionAverage[25000], 2);
}

TEST_F(ModelTable, NoSignalTodayResetCountsTheTextsUpToTheFirstGap) {
    ModelResearchData d;
    d.SignalFoundTodayCount = 4;
    d.TodaySignalTextCount = 10;
    d.TodaySignalTextList[1] = "a";
    d.TodaySignalTextList[2] = "b";
    d.TodaySignalTextList[4] = "d";
    NoSignalTodayReset(*mf, d);
    EXPECT_EQ(d.SignalFoundTodayCount, 0);
    EXPECT_EQ(mf->TodaySignalDatum, "No Signal Today");
    EXPECT_EQ(d.TodaySignalTextCount, 12); // not reset first; entry 4 lies after the gap
    for (int j = 1; j <= 1000; ++j)
        d.TodaySignalTextList[size_t(j)] = "x";
    NoSignalTodayReset(*mf, d);
    EXPECT_EQ(d.TodaySignalTextCount, 1012);
}

} // namespace
