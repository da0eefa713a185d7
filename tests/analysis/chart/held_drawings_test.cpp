// The chart drawings a screen holds back until it is read: drawn only then, they give the very
// pictures, current points and other effects (colours chosen, error lines, beeps) of drawing each
// at once, for long and short charts, drawings too large to hold and calls that fail half-way.
#include "analysis/chart/price_drawing.h"
#include "analysis/chart/series_painter.h"
#include "analysis/chart/signal_markers.h"
#include "analysis/run/signal_writer.h"
#include "chart_fixture.h"
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <random>

using mainframe::SignalArray;

namespace {

// Builds 25,000 random-walk bars and sizes the main screen and the three lower screens. It also
// prepares two series to draw: long_ and a 20-day moving average of the closes.
class HeldDrawingsTest : public ChartTest {
protected:
    // Used as the last period, as the scale's right end and as the length of the average.
    static constexpr int kDays = 25000;

    HeldDrawingsTest() {
        mf->ScreenMain.resize(1016, 286);
        for (PictureBox* s : {&mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2})
            s->resize(1016, 81);
        // The fixed seed gives the same bars to every test, so the held run and the at-once run
        // draw the same data.
        std::mt19937 rng(5);
        std::normal_distribution<double> step(0.0, 1.0);
        std::vector<Bar> bars;
        double close = 100;
        for (int i = 0; i < kDays; ++i) {
            const double open = close;
            // Closes never fall below 1.
            close = std::max(1.0, close + step(rng));
            // The high lies at or above both open and close by a random amount, and the low lies
            // 0.5 below the lower of the two.
            bars.push_back({open, std::max(open, close) + std::abs(step(rng)), std::min(open, close) - 0.5,
                            close, 1000 + 400 * std::abs(step(rng))});
        }
        setBars(bars);
        mf->DrawStaticTradingSignalsOnOff = 1;
        mf->DrawVolumeOnOff = 1;
        mf->AutoDrawModeOnOff = 0;
        // 150,000 values, six times the bar count, for the step that draws a line too long to
        // hold.
        long_.assign(150000, 0.0);
        for (size_t i = 0; i < long_.size(); ++i)
            long_[i] = std::sin(static_cast<double>(i) / 900.0);
        // Index 0 stays 0, so average_[i] belongs to period i.
        average_.assign(kDays + 1, 0.0);
        double sum = 0;
        for (int i = 1; i <= kDays; ++i) {
            // Adds close i and, once past 20 periods, drops close i - 20. The sum always covers
            // the last min(i, 20) closes, so i = 5 gives the mean of five closes.
            sum += mf->CloseK[i] - (i > 20 ? mf->CloseK[i - 20] : 0);
            average_[i] = sum / std::min(i, 20);
        }
    }

    // A line through `series` on `screen`, scaled on itself over periods 1..scaleTo.
    PaintMultiLineArgs line(PictureBox& screen, std::span<const double> series, double from, double to,
                            double scaleTo, int colour) {
        PaintMultiLineArgs a;
        a.RefScreen = &screen;
        // Scaled over periods 1 to scaleTo. The draw range, from and to, can be narrower or run
        // past it.
        a.RefScaleWidth = ChartScaling::scaleWidth(scaleTo, 5);
        a.RefScaleArray = series;
        a.RefScaleFrom = 1;
        a.RefScaleTo = scaleTo;
        a.RefAutoScaleOnOff = -1;
        a.RefDrawFrom = from;
        a.RefDrawTo = to;
        a.RefFirstSeries = series;
        // Both series point at the same data. The level-line and box steps replace them.
        a.RefSecondSeries = series;
        a.RefFirstOffset = -1;
        a.RefFirstXOffset = -1;
        a.RefColorNumber = colour;
        return a;
    }

    // What a step leaves besides the pixels.
    struct Effects {
        std::vector<int> colours;
        std::vector<double> points; // the four screens' current points
        double colourValue = 0;
        int errorLines = 0;
        uint64_t beeps = 0;
        bool operator==(const Effects&) const = default;
    };

    void painted(Effects& e, const PaintMultiLineArgs& a) {
        const PaintMultiLineResult r = PaintMultiLine(*mf, a);
        // A failed call is recorded as -1, so a call that fails in only one run shows as a
        // difference.
        e.colours.push_back(r.ok ? r.RefColorNumber : -1);
    }

    // Flattens Effects into text for the failure message of a step.
    static std::string describe(const Effects& e) {
        std::string out;
        for (int c : e.colours)
            out += std::to_string(c) + " ";
        for (double p : e.points)
            out += std::to_string(p) + " ";
        return out + std::to_string(e.colourValue) + " " + std::to_string(e.errorLines) + " " +
               std::to_string(e.beeps);
    }
    std::vector<double> long_, average_;
};

TEST_F(HeldDrawingsTest, DrawnWhenReadTheyGiveThePicturesOfDrawingAtOnce) {
    struct Step {
        const char* what;
        std::function<void(Effects&)> draw;
    };
    // Steps that change chart switches set them back at their end, so each later step starts from
    // the same settings.
    const std::vector<Step> steps = {
        {"prices as high-low bars and volume bars",
         [&](Effects&) {
             mf->PaintHighLowLines = 1;
             mf->ChandleStick = 0;
             KurseUndVolumenZeichnen(*mf);
         }},
        {"candles: outlines and bars",
         [&](Effects&) {
             mf->PaintHighLowLines = 0;
             mf->ChandleStick = 1;
             // Candles use a spacing of 5 and go back to 1 afterwards.
             mf->ZeichnungsAbstand = 5;
             PriceDrawing(*mf);
             mf->ChandleStick = 0;
             mf->ZeichnungsAbstand = 1;
         }},
        {"closes as a line coloured by direction",
         [&](Effects&) {
             mf->PaintHighLowLines = 0;
             mf->DrawCloseKLineInPointsOnOff = 1;
             PriceDrawing(*mf);
             mf->DrawCloseKLineInPointsOnOff = 0;
         }},
        {"a 25,000-day average over the prices",
         [&](Effects& e) { painted(e, line(mf->ScreenMain, average_, 2, kDays, kDays, 9)); }},
        {"a 25,000-day line on an indicator screen",
         [&](Effects& e) { painted(e, line(mf->ScreenIndicator, average_, 21, kDays, kDays, 13)); }},
        {"a 300-day line",
         [&](Effects& e) { painted(e, line(mf->ScreenIndicator2, average_, 24701, kDays, kDays, 11)); }},
        {"a line too long to hold",
         [&](Effects& e) { painted(e, line(mf->ScreenIndicator2, long_, 2, 149999, 149999, 5)); }},
        {"a line that runs out of its series",
         [&](Effects& e) { painted(e, line(mf->ScreenIndicator, average_, 24000, kDays + 40, kDays, 2)); }},
        {"a level line and a box outline",
         [&](Effects& e) {
             // Draws periods 100 to 20000 of the closes, first as level lines at 110 and 90 and
             // then as box outlines in colour 3.
             PaintMultiLineArgs a = line(mf->ScreenMain, mf->CloseK, 100, 20000, kDays, 6);
             a.RefLevelLineOnOff = -1;
             a.RefFirstSeries = 110.0;
             a.RefSecondSeries = 90.0;
             painted(e, a);
             a.RefBoxOnOff = -1;
             a.RefColorNumber = 3;
             painted(e, a);
         }},
        {"signal markers and position bands",
         [&](Effects&) {
             // Places 60 trades at periods 100 + 400t. Each long position closes 150 periods after
             // it opens, and a short opens 200 after. The last short opens at period 23900, still
             // within the 25,000 days.
             mf->signalArrays.clear();
             for (int t = 0; t < 60; ++t) {
                 const double open = 100 + 400.0 * t;
                 WriteTradingSignal(*mf, mf->ScreenMain, "OpenLongBuySignal", open, mf->LowK, 1);
                 WriteTradingSignal(*mf, mf->ScreenMain, "CloseLongSellSignal", open + 150, mf->LowK, 1);
                 WriteTradingSignal(*mf, mf->ScreenMain, "OpenShortSellSignal", open + 200, mf->HighK, 1);
             }
             // The long status stays First from a buy period through its sell period, because the
             // sell is checked after the status is set. The short status is First for the first
             // 300 of every 1000 periods.
             bool holding = false;
             for (int i = 1; i <= kDays; ++i) {
                 if (!mf->signalArrays.OpenLongBuyExecute.isEmpty(i)) holding = true;
                 mf->signalArrays.LongPositionStatus.set(i,
                                                         holding ? SignalArray::First : SignalArray::Second);
                 mf->signalArrays.ShortPositionStatus.set(i, i % 1000 < 300 ? SignalArray::First
                                                                            : SignalArray::Second);
                 if (!mf->signalArrays.CloseLongSellExecute.isEmpty(i)) holding = false;
             }
             DrawSignalMarkers(*mf);
         }},
        {"a 25,000-day line over the band",
         [&](Effects& e) { painted(e, line(mf->ScreenIndicator, average_, 2, kDays, kDays, 14)); }},
        {"price scale labels",
         [&](Effects&) { PrintYPriceScale(*mf, mf->ScreenMain, 8, 1, mf->CloseK, "#"); }},
    };
    // Runs all steps once with drawing at once or held back, and returns the four pictures, each
    // step's effects and the most drawings any screen held.
    const auto run = [&](bool atOnce) {
        for (PictureBox* s : screens()) {
            s->setHoldingBack(!atOnce);
            // Drawings wiped twice unread, as the trading systems wipe them: the screens hold their
            // long drawings too.
            for (int k = 0; k < 2; ++k) {
                s->line(0, 0, 1, 1, 0);
                s->cls();
            }
        }
        // Beeps and error lines are counted from the start of each run, so both runs are compared
        // on the same terms.
        platform::resetBeepCount();
        const auto errorsBefore = errorLines().size();
        std::vector<Effects> effects;
        std::size_t mostHeld = 0;
        for (const Step& step : steps) {
            Effects e;
            step.draw(e);
            for (PictureBox* s : screens()) {
                // Sampled after every step, because reading the pictures at the end draws what was
                // held.
                mostHeld = std::max(mostHeld, s->heldDrawings());
                e.points.push_back(s->currentX());
                e.points.push_back(s->currentY());
            }
            e.colourValue = mf->ColorValue;
            e.errorLines = static_cast<int>(errorLines().size() - errorsBefore);
            e.beeps = platform::beepCount();
            effects.push_back(e);
        }
        std::vector<QImage> pictures;
        // Reading the images is the point at which held drawings are drawn.
        for (PictureBox* s : screens())
            pictures.push_back(s->image());
        return std::make_tuple(pictures, effects, mostHeld);
    };
    // The at-once run is the reference; its held count is not used.
    const auto [atOnce, atOnceEffects, unused] = run(true);
    const auto [held, heldEffects, mostHeld] = run(false);
    EXPECT_GT(mostHeld, 3u) << "the screens held the drawings back";
    // At least one held line's 25,000 values must still be in the indicator screen's memory.
    EXPECT_GE(mf->ScreenIndicator.heldMemoryBytes(), kDays * sizeof(double)) << "long lines held too";
    for (size_t k = 0; k < atOnce.size(); ++k)
        EXPECT_TRUE(atOnce[k] == held[k]) << "screen " << k;
    ASSERT_EQ(atOnceEffects.size(), heldEffects.size());
    for (size_t k = 0; k < steps.size(); ++k)
        EXPECT_TRUE(atOnceEffects[k] == heldEffects[k])
            << steps[k].what << describe(atOnceEffects[k]) << " / " << describe(heldEffects[k]);
    // The error count is cumulative, so after the last step it includes the call that ran out of
    // its series.
    EXPECT_GT(heldEffects.back().errorLines, 0) << "the failing call was reported";
    // Colour 15 is the background, so fewer white pixels than the screen's area means lines were
    // drawn on screen index 2.
    EXPECT_LT(countOf(*screens()[2], 15), 1016 * 81) << "the indicator screen shows its lines";
}

// A screen holds every series-mode call whose elements all lie inside their series, whatever its
// step, its box switch or the pen it is drawn with, as one drawing after those held before it: a
// call that drew at once would make the screen draw everything it held first. Drawn when read,
// through a save, a clear and a budget too small for all of them, they give the pictures, current
// points and colours of drawing each at once.
TEST_F(HeldDrawingsTest, SteppedBoxedAndOtherPenCallsAreHeldAndGiveThePicturesOfDrawingAtOnce) {
    // Unless a case says otherwise, it is drawn with a solid pen one pixel wide in copy mode.
    struct Case {
        const char* what;
        std::function<PaintMultiLineArgs()> args;
        int width = 1;
        PictureBox::DrawStyle style = PictureBox::DrawStyle::Solid;
        PictureBox::DrawMode mode = PictureBox::DrawMode::Copy;
    };
    PictureBox& screen = mf->ScreenIndicator;
    // Builds a line in colour 12 over periods from to to, moving step periods at a time; a
    // negative step runs backwards.
    const auto stepped = [&](double from, double to, double step) {
        PaintMultiLineArgs a = line(screen, average_, from, to, kDays, 12);
        a.RefDrawStep = step;
        return a;
    };
    const std::vector<Case> cases = {
        {"every other day", [&] { return stepped(24701, kDays, 2); }},
        {"backwards in steps of three", [&] { return stepped(kDays, 24650, -3); }},
        {"box outlines every fifth day",
         [&] {
             // Outlines from the low to the high of every fifth day, with both offsets set to 0.
             PaintMultiLineArgs a = stepped(24600, kDays, 5);
             a.RefBoxOnOff = -1;
             a.RefFirstSeries = std::span<const double>(mf->LowK);
             a.RefSecondSeries = std::span<const double>(mf->HighK);
             a.RefFirstOffset = 0;
             a.RefFirstXOffset = 0;
             return a;
         }},
        {"compared lines every other day",
         [&] {
             // Stops one day early. It compares open with close.
             PaintMultiLineArgs a = stepped(24701, kDays - 1, 2);
             a.RefCompareColorOnOff = -1;
             a.RefCompareSeriesA = mf->OpenK;
             a.RefCompareSeriesB = mf->CloseK;
             return a;
         }},
        {"a pen two pixels wide", [&] { return stepped(24701, kDays, 1); }, 2},
        {"a dotted pen", [&] { return stepped(24501, kDays, 1); }, 1, PictureBox::DrawStyle::Dot},
        {"the invert mode", [&] { return stepped(24701, kDays, 1); }, 1, PictureBox::DrawStyle::Solid,
         PictureBox::DrawMode::Invert},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        // The steps of the run: a line held before, the call, a save, the call again, a clear, and
        // calls beyond a budget that holds only a few of them.
        const auto run = [&](bool atOnce, const QString& saved) {
            // Reset at the start of each run, because the previous run shrank the budget.
            screen.setHeldBudget(PictureBox::kDefaultHeldBytes);
            screen.setHoldingBack(!atOnce);
            for (int k = 0; k < 2; ++k) {
                screen.line(0, 0, 1, 1, 0);
                screen.cls();
            }
            std::vector<double> effects;
            // The pen is set only for the call and restored after it. A held drawing must
            // therefore keep its own pen, or its picture would differ.
            const auto call = [&](int colour) {
                PaintMultiLineArgs a = c.args();
                a.RefColorNumber = colour;
                screen.setDrawWidth(c.width);
                screen.setDrawStyle(c.style);
                screen.setDrawMode(c.mode);
                const PaintMultiLineResult r = PaintMultiLine(*mf, a);
                screen.setDrawWidth(1);
                screen.setDrawStyle(PictureBox::DrawStyle::Solid);
                screen.setDrawMode(PictureBox::DrawMode::Copy);
                // Records four values per call: success as 1 or 0, the colour returned, and the
                // current point after the call.
                effects.insert(effects.end(), {r.ok ? 1.0 : 0.0, static_cast<double>(r.RefColorNumber),
                                               screen.currentX(), screen.currentY()});
            };
            // A plain line drawn first, so the call is held after an earlier drawing; two held
            // drawings confirm both were kept.
            PaintMultiLine(*mf, line(screen, average_, 24701, kDays, kDays, 9));
            call(12);
            if (!atOnce) {
                EXPECT_EQ(screen.heldDrawings(), 2u) << c.what << ": held after the line before it";
            }
            // Saving reads the screen mid-run, so held drawings are drawn before the file is
            // written.
            EXPECT_TRUE(screen.savePicture(saved));
            call(14);
            // The clear comes between two calls, so held drawings before it must not appear
            // afterwards.
            screen.cls();
            call(11);
            // One to four of these calls fill it.
            screen.setHeldBudget(std::size_t{12} << 10);
            for (int colour = 1; colour <= 6; ++colour)
                call(colour);
            if (!atOnce) {
                // Fewer than six held drawings shows that going over the budget forced the screen
                // to draw.
                EXPECT_LT(screen.heldDrawings(), 6u) << c.what << ": the budget ran over";
            }
            QFile file(saved);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return std::make_tuple(screen.image(), file.readAll(), effects);
        };
        // Each run saves to its own file, so the two saved pictures can be compared byte for byte.
        const auto [atOnce, atOnceSaved, atOnceEffects] = run(true, folder.filePath("at_once.bmp"));
        const auto [held, heldSaved, heldEffects] = run(false, folder.filePath("held.bmp"));
        EXPECT_TRUE(atOnce == held) << c.what;
        EXPECT_TRUE(atOnceSaved == heldSaved) << c.what << ": the saved picture";
        EXPECT_EQ(atOnceEffects, heldEffects) << c.what;
        EXPECT_LT(countOf(screen, 15), screen.widthPx() * screen.heightPx()) << c.what << ": drawn";
    }
    // Leaves the indicator screen with the default budget once every case has shrunk it.
    screen.setHeldBudget(PictureBox::kDefaultHeldBytes);
}

} // namespace
