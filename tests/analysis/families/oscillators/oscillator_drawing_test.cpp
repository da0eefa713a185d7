/*
 * Runs eleven oscillator families through one shared check. For each price set it compares the
 * drawing in which lines share the scale found by the first line with the drawing in which each
 * line searches its own scale. The fixture gives three zeroed output series that every family
 * writes into. Each named step calls one family with its drawing switches on. The helper replays
 * the steps over swinging and flat bars, compares screens, texts, error lines and beeps, and
 * returns how many drawings succeeded or failed.
 */
#include "analysis/families/oscillators/chande_momentum.h"
#include "analysis/families/oscillators/commodity_channel_index.h"
#include "analysis/families/oscillators/long_sell_short_oscillator.h"
#include "analysis/families/oscillators/money_flow_index.h"
#include "analysis/families/oscillators/oscillator_by_momentum.h"
#include "analysis/families/oscillators/oscillator_by_momentum_slope_trend.h"
#include "analysis/families/oscillators/relative_strength_index.h"
#include "analysis/families/oscillators/relative_vigor_index.h"
#include "analysis/families/oscillators/smoothed_rsi.h"
#include "analysis/families/oscillators/stochastic.h"
#include "analysis/families/oscillators/williams_r.h"
#include "oscillator_fixture.h"
#include "platform/system.h"
#include "shared_scale_drawing.h"
#include <QFile>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

class OscillatorDrawing : public OscillatorTest {
protected:
    // Shared by every step; the helper receives them too.
    std::vector<double> a = std::vector<double>(families::kSeriesSize, 0.0);
    std::vector<double> b = std::vector<double>(families::kSeriesSize, 0.0);
    std::vector<double> c = std::vector<double>(families::kSeriesSize, 0.0);
};

// The level lines and series lines of one oscillator drawing take the scale their first line
// searched: the indicator screen's picture, the status texts, the error lines and the beeps are
// those of every line searching its own scale, over swinging bars and over flat ones (whose scale
// has no height, so that every line fails).
TEST_F(OscillatorDrawing, LinesSharingTheirScaleDrawAsLinesThatEachSearchIt) {
    // Outside the lambda, so the momentum family's trend output has somewhere to live across runs.
    int16_t trend = 0;
    const NamedStep families[] = {
        {"RSI", [&] { families::RelativeStrenghIndexCalculation(*mf, 1, 9, a, 50, 30, 70, 1, 1); }},
        {"Chande momentum", [&] { families::ChandeMomentumCalculation(*mf, 1, 50, 0, -50, 9, a, b, 1, 1); }},
        {"CCI", [&] { families::CommodityChannelIndexCalculation(*mf, 1, 14, 100, 0, -100, a, b, 1, 1); }},
        {"LSSO", [&] { families::LongSellShortOscilatorCalculation(*mf, 1, 1, 50, 10, 90, 1, 5, a, b); }},
        {"MFI",
         [&] {
             families::MoneyFlowIndexCalculation(*mf, 1, 1, 80, 50, 20, a, b, mf->HighK, mf->LowK, mf->CloseK,
                                                 14, 5, 1);
         }},
        {"oscillator by momentum",
         [&] {
             families::OscillatorByMomentumCalculation(*mf, 1, 10, mf->PeriodenCounter, mf->CloseK, a, b,
                                                       trend, 1, 2, 2, 1, 1, 11, 13);
         }},
        {"slope trend",
         [&] { families::OBMSlopeTrendCalculation(*mf, 1, "Slope", 2, 25, a, 1, 80, 1, 50, 1, 20, 1); }},
        {"RVI", [&] { families::RelativeVigorIndexCalculation(*mf, 1, a, b, c, 10, 0, -0.2, 0.2, 1, 1, 1); }},
        {"Williams %R", [&] { families::WilliamsRCalculation(*mf, 1, -20, -50, -80, a, b, 1, 1); }},
        {"smoothed RSI", [&] { families::SmoothedRSICalculation(*mf, 1, a, mf->CloseK, 5, 20, 50, 80, 1); }},
        {"stochastic",
         [&] {
             // Set inside the step, so every run of it sees 9.
             mf->StochaistikK = 9;
             families::StochaisticCalculation(*mf, 1, a, b, 20, 80, 50, {1, 1, 1, 1, 1, 1, 1});
         }},
    };
    const auto swinging = [](int days) {
        std::vector<Bar> bars;
        for (int i = 1; i <= days; ++i) {
            // Two sines and a slight drift make closes swing; high and low lie 0.7 beyond the
            // body.
            const double close = 100 + 8 * std::sin(i / 5.0) + 3 * std::sin(i / 1.9) + 0.02 * i;
            const double open = close - 0.6 * std::sin(i * 1.3);
            bars.push_back({open, std::max(open, close) + 0.7, std::min(open, close) - 0.7, close});
        }
        return bars;
    };
    const NamedStep prices[] = {{"swinging bars", [&] { setBars(swinging(120)); }},
                                {"flat bars", [&] {
                                     // All four prices at 50 make every series flat, giving a
                                     // scale without height.
                                     setBars(std::vector<Bar>(60, {50, 50, 50, 50}));
                                 }}};
    // Error lines go to this file, so both drawings' errors can be compared.
    mf->ErrorFileName = file("errors.log");
    const SharingTally tally = expectEverySharingDrawsAsSearching(
        mf->ScreenIndicator, shown, mf->ErrorFileName, prices, families, {&a, &b, &c});
    // The swinging bars draw every family; the flat ones fail some.
    EXPECT_GE(tally.drawn, static_cast<int>(std::size(families)));
    // The flat bars must make at least one drawing fail.
    EXPECT_GT(tally.failed, 0);
}

} // namespace
