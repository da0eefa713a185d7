// The screens after a whole run of one file with the average systems on and the default drawing
// (prices, volume, signal markers and equity line), pixel for pixel: the fingerprints were taken
// before the chart raster was made faster. The value scales are off, so no font enters the picture.
#include "analysis/control/main_control.h"
#include "chain_fixture.h"
#include "platform/picture_box.h"
#include <cmath>
#include <cstdint>

namespace {

// Closes that swing around a slow rise, so the average systems trade now and then.
std::vector<Day> wavyDays(int count) {
    std::vector<Day> days;
    for (int i = 1; i <= count; ++i) {
        const double c =
            std::round((100 + 8 * std::sin(i / 6.0 + 0.37) + 3 * std::sin(i / 2.3) + 0.002 * i) * 100) / 100;
        days.push_back({c - 0.3, c + 1, c - 1, c, 1000.0 + i});
    }
    return days;
}

} // namespace

using RunPicturesTest = ChainTest;

TEST_F(RunPicturesTest, AWholeRunWithTheAverageSystemsDrawsTheSamePictures) {
    addFile("WAVY.csv", wavyDays(2500));
    selectFile("WAVY.csv");
    mf->ScreenMain.resize(1003, 397);
    for (PictureBox* s : {&mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2})
        s->resize(1003, 109);
    // The fingerprints were taken on bright white screens.
    for (PictureBox* s : {&mf->ScreenMain, &mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2})
        s->setBackColor(15);
    mf->PeriodenToAnalyseOnOff = 0;
    mf->PrintYPriceScaleOnOff = 0;
    mf->PrintYVolumeScaleOnOff = 0;
    mf->SMAStaticTradingSystemOnOff = 1;
    mf->DrawStaticTradingSignalsOnOff = 1;
    mf->DrawEquityLineOnOff = 1;
    // The RAVI line and the FFT channel (both on by default) came later than these fingerprints.
    mf->RAVIChartIndicatorOnOff = 0;
    mf->FFTChannelOnOff = 0;

    MainControl(*mf);

    ASSERT_EQ(mf->PeriodenCounter, 2500);
    const uint64_t expected[] = {0xfb9fec4412de7210ULL, 0x84fcabffd9f91a97ULL, 0x6c0e982ab51c79f7ULL,
                                 0xa7d28a84fb1452ecULL};
    const PictureBox* screens[] = {&mf->ScreenMain, &mf->ScreenVolume, &mf->ScreenIndicator,
                                   &mf->ScreenIndicator2};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(pictureFingerprint(screens[k]->image()), expected[k])
            << "screen " << k << ": 0x" << std::hex << pictureFingerprint(screens[k]->image());
}
