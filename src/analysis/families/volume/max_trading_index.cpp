#include "analysis/families/volume/max_trading_index.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <array>
#include <vector>

namespace families {

namespace {

struct MaxTradingSeries {
    std::vector<double> up = std::vector<double>(kSeriesSize);
    std::vector<double> down = std::vector<double>(kSeriesSize);
};
MaxTradingSeries& maxTradingSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<MaxTradingSeries>();
}

// A label with a number of its own at every run: formed only when shown, never kept.
template <std::size_t N> ValueText percentText(const char16_t (&head)[N], double value) {
    return ValueText(head, LabelNumber(value, 2), u"%");
}

} // namespace

void MaxTradingIndexChartIndicator(QuintaroAnalysis& mf) {
    // Switched off, the calculation neither reads nor writes the chart series: nothing to empty.
    if (mf.MaxTradingIndexChartIndicatorOnOff == 0) return;
    MaxTradingSeries& s = maxTradingSeries(mf);
    // The calculation writes every day from 1 on; day 0, where the first day's line starts, stays 0.
    clearDays(s.up, 0);
    clearDays(s.down, 0);
    QString trendWord;
    MaxTradingIndexCalculation(mf, mf.MaxTradingIndexChartIndicatorOnOff, s.up, s.down, trendWord,
                               mf.DrawMaxUpTradingIndexOnOff, mf.DrawMaxDwTradingIndexOnOff);
}

void MaxTradingIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, std::span<double> UpSeries,
                                std::span<double> DownSeries, QString& TrendWord, int16_t DrawUp,
                                int16_t DrawDown) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Max Trading Index Calculation ..."));
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(UpSeries.size()) - 1,
                            static_cast<int>(DownSeries.size()) - 1});
    const double *open = mf.OpenK.data(), *close = mf.CloseK.data();
    double upSum = 0, downSum = 0;
    // Both moves of every day are worked out and the sums take the one that counts, without
    // branches: whether a day rose or fell is a coin toss no branch predictor foresees. A move that
    // does not count (an open of 0 among them) is never added.
    for (int d = 1; d <= n; ++d) {
        const bool up = (close[d] > open[d]) & (open[d] != 0);
        const bool down = (close[d] < open[d]) & (open[d] != 0);
        const double upMove = (close[d] - open[d]) / (open[d] / 100);
        const double downMove = (open[d] - close[d]) / (open[d] / 100);
        upSum = up ? upSum + upMove : upSum;
        downSum = down ? downSum + downMove : downSum;
        UpSeries[static_cast<size_t>(d)] = upSum;
        DownSeries[static_cast<size_t>(d)] = downSum;
    }
    const double upFinal = n >= 0 ? UpSeries[static_cast<size_t>(n)] : 0;
    const double downFinal = n >= 0 ? DownSeries[static_cast<size_t>(n)] : 0;
    // Both lines share the scale from 0 to the larger final sum.
    const std::array<double, 3> scale = {0, 0, std::max(upFinal, downFinal)};
    const double pc = mf.PeriodenCounter;
    if (DrawUp == 1) paintConnectedLine(mf, mf.ScreenIndicator, LineScale{scale, 1, 2}, UpSeries, 1, pc, 2);
    if (DrawDown == 1)
        paintConnectedLine(mf, mf.ScreenIndicator, LineScale{scale, 1, 2}, DownSeries, 1, pc, 4);
    mf.showValueLabel(ValueLabel::IndicatorValue1, percentText(u"Max Up Trading Index = ", upFinal));
    mf.showValueLabel(ValueLabel::IndicatorValue2, percentText(u"Max Down Trading Index = ", downFinal));
    mf.showValueLabel(ValueLabel::IndicatorValue3,
                      percentText(u"Total Trading Index = ", upFinal + downFinal));
    const double upWhole = vb::roundHalfEven(upFinal, 0), downWhole = vb::roundHalfEven(downFinal, 0);
    TrendWord = upWhole > downWhole
                    ? QStringLiteral("Up")
                    : (downWhole > upWhole ? QStringLiteral("Down") : QStringLiteral("Sideway"));
    mf.showValueLabel(ValueLabel::IndicatorValue4,
                      keptText(mf, u"The historic main Trend of this data is = ", TrendWord));
    mf.Message(QStringLiteral("Max Trading Index Calculation, completed"));
}

std::span<const double> maxUpTradingIndex(QuintaroAnalysis& mf) {
    return maxTradingSeries(mf).up;
}

std::span<const double> maxDownTradingIndex(QuintaroAnalysis& mf) {
    return maxTradingSeries(mf).down;
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry maxTradingIndexRow{
    "MaxTradingIndexMainControl",
    "max trading index",
    "families/volume",
    &families::MaxTradingIndexChartIndicator,
    &mainframe::MainframeVariables::MaxTradingIndexChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
