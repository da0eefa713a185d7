/*
 * Computes one price-times-volume number for the loaded file from the newest day's two simple
 * averages. It reports the number, appends it to a result file and shows it in a value label. The
 * chart entry only forwards the study's settings, and the calculation tests the switch.
 */
#include "analysis/families/volume/price_times_volume.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/volume/indicator_result_file.h"
#include "analysis/families/volume/newest_day_averages.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/vbtext.h"

namespace families {

void PriceTimesVolumeChartIndicator(QuintaroAnalysis& mf) {
    // The result is discarded after the call.
    double result = 0;
    PriceTimesVolumeCalculation(
        mf, mf.PriceTimesVolumeOnOff, mf.PriceTimeVolumePriceMATimeSpan, mf.PriceTimeVolumeVolumeMATimeSpan,
        mf.CloseK, mf.VolumeK, mf.PriceTimesVolumeResultFile, mf.PriceTimesVolumeFileDataDeliminator, result);
}

void PriceTimesVolumeCalculation(QuintaroAnalysis& mf, int16_t OnOff, double PriceSpan, double VolumeSpan,
                                 std::span<const double> Prices, std::span<const double> Volumes,
                                 const QString& ResultFile, QString& Delimiter, double& Result) {
    if (OnOff == 0) return;
    mf.Message(QStringLiteral("Create Price x Volume List calculation ..."));
    // Only the newest day of the two averages is read.
    const int n = lastDay(mf.PeriodenCounter);
    // For example, an average close of 25.5 times an average volume of 1000 gives 25500.
    Result =
        newestSimpleAverage(mf, PriceSpan, n, Prices, 1) * newestSimpleAverage(mf, VolumeSpan, n, Volumes, 1);
    const StrChars value(vb::roundHalfEven(Result, 2));
    mf.Message(keptText(mf, u"GetPriceTimeVolumeValue Fuer ", mf.aFileName, u" : ", value));
    bool written = true;
    // An empty file name leaves written true, so the completion message still follows.
    if (ResultFile.isEmpty()) {
        refuse(mf, QStringLiteral("No result file is specifyed. Select an output file in order to save the "
                                  "generated Results."));
    } else {
        mapResultFileDelimiter(Delimiter);
        written =
            appendResultLineOf(mf, ResultFile, resultLineFileName(mf.aFileName), Delimiter, value.view());
    }
    // The label is shown whether or not the line was written.
    mf.showValueLabel(ValueLabel::IndicatorValue1,
                      ValueText(u"Price Time Volume Value = ", LabelNumber(Result, 2), u" Price Volume"));
    if (written) mf.Message(QStringLiteral("Create Price x Volume List calculation, completed"));
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry priceTimesVolumeRow{
    "PriceTimesVolumeMainControl",
    "price-times-volume list",
    "families/volume",
    &families::PriceTimesVolumeChartIndicator,
    &mainframe::MainframeVariables::PriceTimesVolumeOnOff,
    nullptr,
    nullptr};

} // namespace families
