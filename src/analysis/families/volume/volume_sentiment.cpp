#include "analysis/families/volume/volume_sentiment.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/families/common/written_days.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include <algorithm>
#include <vector>

namespace families {

namespace {

struct SentimentSeries {
    std::vector<double> vs = std::vector<double>(kSeriesSize);
    std::vector<double> ma = std::vector<double>(kSeriesSize);
    std::vector<double> ss = std::vector<double>(kSeriesSize);
    WrittenDays maWritten;
};
SentimentSeries& sentimentSeries(QuintaroAnalysis& mf) {
    return mf.workspace().part<SentimentSeries>();
}

} // namespace

void VolumeSentimentChartIndicator(QuintaroAnalysis& mf) {
    SentimentSeries& s = sentimentSeries(mf);
    VolumeSentimentCalculation(mf, mf.VolumeSentimentChartIndicatorOnOff, mf.VolumeSentimentTimeSpan, s.vs,
                               s.ma, mf.DrawVolumeSentimentIndicatorOnOff,
                               mf.DrawVolumeSentimentIndicatorSpecialSmoothed,
                               mf.DrawVolumeSentimentIndicatorMAOnOff);
}

void VolumeSentimentCalculation(QuintaroAnalysis& mf, int16_t OnOff, double TimeSpan, std::span<double> VS,
                                std::span<double> MA, int16_t DrawVS, int16_t DrawSS, int16_t DrawMA) {
    if (OnOff == 0) return;
    const QString calculation = QStringLiteral("Volume Sentiment calculation");
    mf.Message(keptText(mf, calculation, u" ..."));
    std::vector<double>& ss = sentimentSeries(mf).ss;
    const int n = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(VS.size()) - 1,
                            static_cast<int>(MA.size()) - 1, static_cast<int>(mf.CloseK.size()) - 1});
    for (std::span<double> out : {VS, MA, std::span<double>(ss)})
        clearDays(out, n);
    // The lines start the day after the span and join the day before it.
    if (!usableChartSpan(mf, calculation, "VolumeSentimentTimeSpan", TimeSpan, 0)) return;
    const double* c = mf.CloseK.data();
    const double* v = mf.VolumeK.data();
    // An unchanged close or volume leaves the day unmarked, like opposite moves. The comparisons are
    // coin tosses on prices that move at random: all four are made and joined without jumps.
    for (int i = 2; i <= n; ++i) {
        const bool bothUp = (c[i] > c[i - 1]) & (v[i] > v[i - 1]);
        const bool bothDown = (c[i] < c[i - 1]) & (v[i] < v[i - 1]);
        VS[size_t(i)] = bothUp | bothDown ? 1 : 0;
    }
    // The family's own average is erased over the days it may hold, not over all 25,000.
    SentimentSeries& own = sentimentSeries(mf);
    simpleAverageInto(mf, trackerOf(MA, own.ma, own.maWritten), TimeSpan, mf.PeriodenCounter, MA, VS, 100);
    mf.SmoothFunctionCalculation(4, mf.PeriodenCounter, VS, ss, 1);

    const double pc = mf.PeriodenCounter;
    const double from = TimeSpan + 1;
    if (DrawMA == 1) paintConnectedLine(mf, mf.ScreenVolume, LineScale{MA, from, pc}, MA, from, pc, 15);
    const LineScale marks{VS, from, pc};
    if (DrawSS == 1) paintConnectedLine(mf, mf.ScreenIndicator, marks, ss, from, pc, 14);
    if (DrawVS == 1) paintConnectedLine(mf, mf.ScreenIndicator, marks, VS, from, pc, 15);
    mf.Message(keptText(mf, calculation, u", completed"));
}

std::span<const double> volumeSentimentMarks(QuintaroAnalysis& mf) {
    return sentimentSeries(mf).vs;
}
std::span<const double> volumeSentimentAverage(QuintaroAnalysis& mf) {
    return sentimentSeries(mf).ma;
}
std::span<const double> volumeSentimentSmoothed(QuintaroAnalysis& mf) {
    return sentimentSeries(mf).ss;
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry volumeSentimentRow{
    "VolumeSentimentMainControl",
    "volume sentiment study",
    "families/volume",
    &families::VolumeSentimentChartIndicator,
    &mainframe::MainframeVariables::VolumeSentimentChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
