// Whole pictures of fixed drawings, pixel for pixel: the fingerprints below were taken from the
// chart drawings as they were before the line raster was made faster, so any change in a single
// pixel of prices, volume, indicator lines, box outlines or markers shows here.
#include "analysis/chart/line_raster.h"
#include "analysis/chart/price_drawing.h"
#include "analysis/chart/series_painter.h"
#include "analysis/chart/signal_markers.h"
#include "analysis/run/signal_writer.h"
#include "chart_fixture.h"
#include "kernel_versions.h"
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>

namespace {

// Each picture is drawn once per version the processor runs: the vector placement of points and
// the painters' vector loops follow it, the portable version draws without them.
class ChartPicturesTest : public ChartTest, public ::testing::WithParamInterface<series::KernelVersion> {
protected:
    static constexpr int kDays = 3000;

    ChartPicturesTest() {
        mf->ScreenMain.resize(997, 401);
        for (PictureBox* s : {&mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2})
            s->resize(997, 113);
        for (PictureBox* s : screens())
            s->cls();
        std::mt19937 rng(20240611);
        std::normal_distribution<double> step(0.0, 1.0);
        std::vector<Bar> bars;
        double close = 100;
        for (int i = 0; i < kDays; ++i) {
            const double open = close;
            close = std::max(1.0, close + step(rng));
            const double high = std::max(open, close) + std::abs(step(rng)) * 0.5;
            const double low = std::min(open, close) - std::abs(step(rng)) * 0.5;
            bars.push_back({open, high, low, close, 1000 + 400 * std::abs(step(rng))});
        }
        setBars(bars);
    }

    // One series as a connected line scaled on itself, over days from..to.
    void paintLine(PictureBox& screen, const std::vector<double>& line, int colour, int from, int to,
                   int boxOnOff = 0) {
        PaintMultiLineArgs a = lineArgs(screen, line, colour, from, to);
        a.RefBoxOnOff = boxOnOff;
        PaintMultiLine(*mf, a);
    }
    PaintMultiLineArgs lineArgs(PictureBox& screen, std::span<const double> line, int colour, int from,
                                int to) {
        PaintMultiLineArgs a;
        a.RefScreen = &screen;
        a.RefScaleWidth = ChartScaling::scaleWidth(kDays, mf->RightEdgeFreeSpace);
        a.RefScaleArray = line;
        a.RefScaleFrom = 1;
        a.RefScaleTo = kDays;
        a.RefDrawFrom = from;
        a.RefDrawTo = to;
        a.RefFirstSeries = line;
        a.RefSecondSeries = line;
        a.RefColorNumber = colour;
        a.RefFirstOffset = -1;
        a.RefFirstXOffset = -1;
        return a;
    }

    std::vector<double> average(int span) const {
        std::vector<double> out(kDays + 1, 0.0);
        double sum = 0;
        for (int i = 1; i <= kDays; ++i) {
            sum += mf->CloseK[i];
            if (i > span) sum -= mf->CloseK[i - span];
            out[i] = sum / std::min(i, span);
        }
        return out;
    }

    test_support::KernelVersionScope version{GetParam()};

    void expectPictures(const uint64_t (&expected)[4]) {
        const std::vector<PictureBox*> s = screens();
        for (size_t k = 0; k < s.size(); ++k)
            EXPECT_EQ(pictureFingerprint(s[k]->image()), expected[k])
                << "screen " << k << ": 0x" << std::hex << pictureFingerprint(s[k]->image());
    }
};

TEST_P(ChartPicturesTest, PricesAndVolumeAsLinesAndAsCandlesKeepEveryPixel) {
    mf->PaintHighLowLines = 1;
    mf->DrawVolumeOnOff = 1;
    KurseUndVolumenZeichnen(*mf);
    expectPictures(
        {0x5fe6d7344ff43181ULL, 0xcc27ac21dfb72267ULL, 0xdae09fcdd4b4a6ffULL, 0xdae09fcdd4b4a6ffULL});

    for (PictureBox* s : screens())
        s->cls();
    mf->PaintHighLowLines = 0;
    mf->ChandleStick = 1;
    mf->ZeichnungsAbstand = 5;
    KurseUndVolumenZeichnen(*mf);
    expectPictures(
        {0x838a7c91b084227bULL, 0xcc27ac21dfb72267ULL, 0xdae09fcdd4b4a6ffULL, 0xdae09fcdd4b4a6ffULL});
}

TEST_P(ChartPicturesTest, IndicatorLinesBoxesAndBrokenSeriesKeepEveryPixel) {
    // Smooth lines over the prices, dense and short ones on the indicator screens.
    for (int k = 1; k <= 4; ++k)
        paintLine(mf->ScreenMain, average(7 * k), 8 + k, 2, kDays);
    std::vector<double> jumpy(kDays + 1, 0.0);
    for (int i = 1; i <= kDays; ++i)
        jumpy[i] = (i % 17 == 0 ? 40.0 : 0.0) + std::sin(i / 3.0) * 10 + (i % 2 ? 1.5 : -1.5);
    paintLine(mf->ScreenIndicator, jumpy, 14, 2, kDays);
    paintLine(mf->ScreenIndicator, jumpy, 12, 500, 560, -1); // box outlines
    // A line whose values leave the screen above and below, one that is not a number part of the
    // way, and vertical steps of a sparse series.
    std::vector<double> wild(kDays + 1, 0.0);
    for (int i = 1; i <= kDays; ++i)
        wild[i] = i % 250 < 5 ? 1e9 * ((i % 500 < 250) ? 1 : -1) : std::cos(i / 40.0);
    for (int i = 1200; i < 1220; ++i)
        wild[i] = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> scaleOnly(kDays + 1, 0.0);
    for (int i = 1; i <= kDays; ++i)
        scaleOnly[i] = std::cos(i / 40.0) * 1.5;
    PaintMultiLineArgs a = lineArgs(mf->ScreenIndicator2, wild, 9, 2, kDays);
    a.RefScaleArray = scaleOnly;
    PaintMultiLine(*mf, a);
    std::vector<double> steps(kDays + 1, 0.0);
    for (int i = 1; i <= kDays; ++i)
        steps[i] = (i / 300) % 3;
    paintLine(mf->ScreenIndicator2, steps, 4, 2, kDays);
    // Compare colours: green where the average is below the close, red above it.
    const std::vector<double> slow = average(50);
    a = lineArgs(mf->ScreenMain, slow, 0, 51, kDays);
    a.RefScaleArray = mf->CloseK;
    a.RefCompareColorOnOff = -1;
    a.RefCompareSeriesA = slow;
    a.RefCompareSeriesB = mf->CloseK;
    PaintMultiLine(*mf, a);
    // A wide pen goes through the box's own drawing.
    mf->ScreenVolume.setDrawWidth(3);
    paintLine(mf->ScreenVolume, average(30), 1, 2, kDays);
    mf->ScreenVolume.setDrawWidth(1);
    expectPictures(
        {0x4da1c78fd9a89ba8ULL, 0xd745845a353236efULL, 0xaead0c310da5b6cULL, 0xafdabd4193631509ULL});
}

TEST_P(ChartPicturesTest, SignalMarkersKeepEveryPixel) {
    mf->DrawStaticTradingSignalsOnOff = 1;
    mf->signalArrays.clear();
    for (int t = 0; t < 60; ++t) {
        const double open = 10 + 49.0 * t;
        WriteTradingSignal(*mf, mf->ScreenMain, "OpenLongBuySignal", open, mf->LowK, 1);
        WriteTradingSignal(*mf, mf->ScreenMain, "CloseLongSellSignal", open + 20, mf->LowK, 1);
    }
    bool holding = false;
    for (int i = 1; i <= kDays; ++i) {
        if (!mf->signalArrays.OpenLongBuyExecute.isEmpty(i)) holding = true;
        mf->signalArrays.LongPositionStatus.set(i, holding ? mainframe::SignalArray::First
                                                           : mainframe::SignalArray::Second);
        mf->signalArrays.ShortPositionStatus.set(i, mainframe::SignalArray::Second);
        if (!mf->signalArrays.CloseLongSellExecute.isEmpty(i)) holding = false;
    }
    DrawSignalMarkers(*mf);
    expectPictures(
        {0xf82e7793b101f96bULL, 0x6fa9dcb8808f3627ULL, 0xdae09fcdd4b4a6ffULL, 0xdae09fcdd4b4a6ffULL});
}

INSTANTIATE_TEST_SUITE_P(Placement, ChartPicturesTest, ::testing::ValuesIn(series::supportedKernelVersions()),
                         [](const ::testing::TestParamInfo<series::KernelVersion>& info) {
                             return test_support::kernelVersionName(info.param);
                         });

} // namespace
