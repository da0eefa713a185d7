#include "analysis/families/volume/remeeting_price_ratio_index.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/volume/indicator_result_file.h"
#include "analysis/families/volume/newest_day_averages.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/vbtext.h"
#include <array>
#include <cstdint>

namespace families {

void RemeetingPriceRatioIndexChartIndicator(QuintaroAnalysis& mf) {
    double index = 0;
    RemeetingPriceRatioIndexCalculation(mf, mf.RemeetingPriceRatioIndexChartIndicatorOnOff,
                                        mf.RemeetingPriceRatioIndexResultFileName,
                                        mf.RemeetingPriceRatioIndexOutputFileDataDeliminator, index);
}

void RemeetingPriceRatioIndexCalculation(QuintaroAnalysis& mf, int16_t OnOff, const QString& ResultFile,
                                         QString& Delimiter, double& Index) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Remeeting Price Ratio Index calculation ..."));
    const int n = lastDay(mf.PeriodenCounter);
    const double *open = mf.OpenK.data(), *high = mf.HighK.data(), *low = mf.LowK.data(),
                 *close = mf.CloseK.data();
    // Every test of every day taken, without branches (the days' answers follow the prices, which no
    // branch predictor foresees), and the days counted as a whole number: the count is exact either
    // way, so it is the sum of ones a floating-point count would hold.
    int64_t count = 0;
    for (int b = 2; b <= n; ++b) {
        const double p = close[b - 1];
        count += ((open[b] > p) & (low[b] <= p)) | ((open[b] < p) & (high[b] >= p)) | (open[b] == p);
    }
    if (n >= 2) Index = double(count) / ((mf.PeriodenCounter - 1) / 100);
    const double volume = newestSimpleAverage(mf, 50, n, mf.VolumeK, 1);

    bool written = true;
    if (ResultFile.isEmpty()) {
        refuse(mf, QStringLiteral("No result file specifyed. Select an output file."));
    } else {
        mapResultFileDelimiter(Delimiter);
        written = appendResultLineOf(mf, ResultFile, resultLineFileName(mf.aFileName), Delimiter,
                                     StrChars(vb::roundHalfEven(Index, 2)).view(), Delimiter,
                                     StrChars(vb::roundHalfEven(volume, 0)).view());
    }
    // The scale points make the screen span 0 to 100 percent.
    const std::array<double, 4> scale = {0, 0, 100, Index};
    paintLevelLine(mf, mf.ScreenIndicator, LineScale{scale, 1, 3}, Index, 14);
    mf.showValueLabel(ValueLabel::IndicatorValue1,
                      ValueText(u"Remeeting Price Ratio Index = ", LabelNumber(Index, 2), u"%"));
    if (written) mf.Message(QStringLiteral("Remeeting Price Ratio Index calculation, completed"));
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry remeetingPriceRatioIndexRow{
    "RemeetingPriceRatioIndexMainControl",
    "remeeting price ratio index",
    "families/volume",
    &families::RemeetingPriceRatioIndexChartIndicator,
    &mainframe::MainframeVariables::RemeetingPriceRatioIndexChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
