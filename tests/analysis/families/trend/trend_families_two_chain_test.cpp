// "GO ... for all" over a folder of price files with the FRAMA, diverse and slope trend switches on:
// the result pool gets each dispatched system's row for each file, in the chain's order.
#include "analysis/control/go_control.h"
#include "analysis/families/trend/diverse_systems.h"
#include "analysis/families/trend/frama.h"
#include "analysis/families/trend/slope_trend.h"
#include "family_fixture.h"
#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QByteArray wavyPriceFile(int days, double phase) {
    QByteArray out;
    vb::DateSerial date = vb::dateSerial(2011, 1, 3);
    for (int i = 1; i <= days; ++i) {
        const double close = 80 + 7 * std::sin(i / 7.0 + phase) + 2.5 * std::sin(i / 2.1) + 0.03 * i;
        const double open = close - 0.5 * std::sin(i * 1.3);
        out += "SYM,D," + vb::formatDate(date, "yyyymmdd").toLatin1();
        for (double v : {open, close + 0.9, close - 1.1, close, 2000.0 + i})
            out += "," + vb::cstr(vb::roundHalfEven(v, 2)).toLatin1();
        out += ",0\r\n";
        do
            date += 1;
        while (vb::weekday(date) == 1 || vb::weekday(date) == 7);
    }
    return out;
}

template <class Table> void appendDispatched(QStringList& names, Table table) {
    for (const auto& row : table)
        if (row.dispatched) names << row.SystemName;
}

class TrendFamiliesTwoChain : public FamilyTest {};

TEST_F(TrendFamiliesTwoChain, GoForAllFillsThePoolWithTheirSystems) {
    const QString data = folder.path() + "/data";
    QDir().mkpath(data);
    const QStringList files = {"CCC.csv", "DDD.csv"};
    for (int f = 0; f < files.size(); ++f)
        writeAll(data + "/" + files[f], wavyPriceFile(400, f));
    mf->HistoricDataFolderVSQT = data + "/";
    mf->fileListerBox.setPath(data);
    mf->fileListerBox.onClick = [this] { mf->aFileName = mf->fileListerBox.fileName(); };
    mf->WritePoolLogOnOff = 1;
    mf->FRAMAChartIndicatorOnOff = 1;
    mf->FRAMASTSOnOff = 1;
    mf->DiverseSTSOnOff = 1;
    mf->TrendSlopeChartIndicatorOnOff = 1;
    mf->TrendSlopeSTSOnOff = 1;

    QStringList perFile;
    appendDispatched(perFile, families::framaTradingSystems());
    appendDispatched(perFile, families::diverseTradingSystems());
    appendDispatched(perFile, families::slopeTrendTradingSystems());
    ASSERT_EQ(perFile.size(), 8);

    mainframe::GoForAllMainControl(*mf);

    EXPECT_EQ(systems(pool()), perFile);
    for (int row = 1; row < pool().rows(); ++row)
        EXPECT_EQ(cell(pool(), row, "Ticker"), files.last());
    for (const char* text : {"FRAMA Chart Indicator calculation, completed",
                             "Slope Trend Chart Indicator  calculation, completed"})
        EXPECT_EQ(shown.count(text), files.size()) << text;
    int traded = 0;
    for (int row = 1; row < pool().rows(); ++row)
        traded += cell(pool(), row, "TradeCounter").trimmed().toInt() > 0 ? 1 : 0;
    // Every row but the pattern row, which has no rule.
    EXPECT_EQ(traded, 7);
}

} // namespace
