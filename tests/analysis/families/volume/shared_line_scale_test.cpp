#include "analysis/families/volume/one_day_strength_with_volume.h"
#include "analysis/families/volume/volatility_measures.h"
#include "analysis/families/volume/volume_price_trend.h"
#include "platform/system.h"
#include "shared_scale_drawing.h"
#include "volume_strength_fixture.h"
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

class SharedLineScale : public VolumeStrengthTest {
protected:
    std::vector<double> a = std::vector<double>(families::kSeriesSize, 0.0);
    std::vector<double> b = std::vector<double>(families::kSeriesSize, 0.0);
    std::vector<double> c = std::vector<double>(families::kSeriesSize, 0.0);
};

// The level lines and lines of one drawing take the scale their first line searched: the indicator
// screen's picture, the status texts, the error lines and the beeps are those of every line
// searching its own scale, over wavy bars and over flat ones without volume (whose lines have no
// height, so that every line fails).
TEST_F(SharedLineScale, LinesSharingTheirScaleDrawAsLinesThatEachSearchIt) {
    const NamedStep families[] = {
        {"volume price trend",
         [&] { families::VolumePriceTrendCalculation(*mf, 1, 10, 1000, 2, 2, a, b, 1, 1); }},
        {"Chaikin volatility", [&] { families::ChaikinVolatilityCalculation(*mf, 1, 10, 10, a, b, 1, 1); }},
        {"one day strength with volume",
         [&] { families::OneDayStrenghWithVolumeCalculation(*mf, 1, 80, 50, 20, a, b, c, 1, 1); }},
    };
    const NamedStep prices[] = {
        {"wavy bars", [&] { setWavyVolumeBars(120); }},
        {"flat bars without volume",
         [&] {
             setCloses(std::vector<double>(60, 50.0));
             for (int d = 1; d <= 60; ++d)
                 mf->VolumeK[size_t(d)] = 0;
         }},
    };
    mf->ErrorFileName = file("errors.log");
    const SharingTally tally = expectEverySharingDrawsAsSearching(
        mf->ScreenIndicator, shown, mf->ErrorFileName, prices, families, {&a, &b, &c});
    // The wavy bars draw every family; the flat ones fail some.
    EXPECT_GE(tally.drawn, static_cast<int>(std::size(families)));
    EXPECT_GT(tally.failed, 0);
}

} // namespace
