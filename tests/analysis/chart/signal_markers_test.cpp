#include "analysis/chart/line_raster.h"
#include "analysis/chart/series_painter.h"
#include "analysis/chart/signal_markers.h"
#include "analysis/run/signal_writer.h"
#include "chart_fixture.h"
#include "kernel_versions.h"
#include <QImage>
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>

using mainframe::SignalArray;

namespace {

// Ten bars on 240 x 100 screens: period i on column 20 i. Lows and highs run from 100 (bar 1) to 200
// (bar 2), 150 elsewhere, so with no free space a marker level v lies on row floor(200 - v).
class MarkerTest : public ChartTest {
protected:
    MarkerTest() {
        for (PictureBox* s : screens()) {
            s->resize(240, 100);
            s->cls();
        }
        mf->RightEdgeFreeSpace = 20;
        mf->TOPedgeFREEspace = 0;
        mf->LOWedgeFREEspace = 0;
        mf->DrawStaticTradingSignalsOnOff = 1;
        std::vector<Bar> bars(10, Bar{150, 150, 150, 150, 1});
        bars[0] = {100, 100, 100, 100, 1};
        bars[1] = {200, 200, 200, 200, 1};
        setBars(bars);
        mf->signalArrays.clear();
    }
    void signal(const char* name, double day) {
        WriteTradingSignal(*mf, mf->ScreenMain, name, day, mf->LowK, 1);
    }
    void holdLong(int from, int to) {
        for (int i = 1; i <= 10; ++i)
            mf->signalArrays.LongPositionStatus.set(i, i >= from && i <= to ? SignalArray::First
                                                                            : SignalArray::Second);
    }
    const PictureBox& main() const { return mf->ScreenMain; }
};

TEST_F(MarkerTest, ALongTradeGetsTrianglesAtItsOpenAndTsAtItsClose) {
    signal("OpenLongBuySignal", 5);   // execution at bar 6
    signal("CloseLongSellSignal", 8); // execution at bar 9
    holdLong(6, 9);
    DrawSignalMarkers(*mf);

    // Open signal at bar 5 (light green): base at 0.97 x 150 (row 54) from bar 4 to 6, apex at
    // 0.99 x 150 (row 51) on bar 5. Its execution at bar 6 (yellow) is drawn later over the right half.
    for (int x : {80, 90, 99})
        EXPECT_EQ(colourAt(main(), x, 54), 10) << x;
    EXPECT_EQ(colourAt(main(), 100, 51), 10) << "apex under the bar";
    EXPECT_EQ(colourAt(main(), 90, 53), 10) << "left side";
    for (int x : {101, 130, 140})
        EXPECT_EQ(colourAt(main(), x, 54), 14) << x;
    EXPECT_EQ(colourAt(main(), 120, 51), 14) << "execution apex under bar 6";

    // Close signal at bar 8: cross bar at 0.93 x 150 (row 60), stem up to 0.96 x 150 (row 56).
    EXPECT_EQ(rowsOf(main(), 160, 10), (std::vector<int>{56, 57, 58, 59}));
    EXPECT_EQ(colourAt(main(), 150, 60), 10);
    EXPECT_EQ(rowsOf(main(), 180, 14), (std::vector<int>{56, 57, 58, 59, 60})) << "execution stem at bar 9";
    EXPECT_EQ(colourAt(main(), 170, 60), 14) << "the execution's cross bar lies over the signal's";

    // Long band on ScreenVolume: half height while the position is held, the bottom edge elsewhere.
    for (int x : {120, 140, 180})
        EXPECT_EQ(colourAt(mf->ScreenVolume, x, 50), 10) << x;
    EXPECT_EQ(colourAt(mf->ScreenVolume, 200, 50), 15);
    EXPECT_TRUE(blank(mf->ScreenIndicator)) << "no short position: a flat band on the bottom edge";
    EXPECT_TRUE(errorLines().isEmpty());
}

TEST_F(MarkerTest, ShortMarkersStandAboveTheBarScaledOnTheHighs) {
    signal("OpenShortSellSignal", 3);
    DrawSignalMarkers(*mf);
    // Base at 1.03 x 150 (row 45) from bar 2 to 4, apex at 1.01 x 150 (row 48) on bar 3; the
    // execution's base from bar 3 to 5 covers its right half.
    for (int x : {40, 50, 59})
        EXPECT_EQ(colourAt(main(), x, 45), 12) << x;
    EXPECT_EQ(colourAt(main(), 60, 48), 12);
    for (int x : {81, 100})
        EXPECT_EQ(colourAt(main(), x, 45), 14) << "execution at bar 4, " << x;
}

TEST_F(MarkerTest, MarkersPileUpWhileTheBandScreensAreClearedEachTime) {
    signal("OpenLongBuySignal", 5);
    DrawSignalMarkers(*mf);
    const int firstMarks = countOf(main(), 10);
    mf->ScreenVolume.line(0, 0, 10, 1, 4);
    mf->signalArrays.clear();
    signal("OpenLongBuySignal", 3);
    DrawSignalMarkers(*mf);
    EXPECT_GT(countOf(main(), 10), firstMarks);
    EXPECT_EQ(countOf(mf->ScreenVolume, 4), 0) << "the band screen was cleared";
}

TEST_F(MarkerTest, TheSwitchOffDrawsAndClearsNothing) {
    signal("OpenLongBuySignal", 5);
    mf->ScreenVolume.line(0, 0, 10, 1, 4);
    mf->ScreenIndicator.line(0, 0, 10, 1, 4);
    mf->DrawStaticTradingSignalsOnOff = 0;
    DrawSignalMarkers(*mf);
    EXPECT_TRUE(blank(main()));
    EXPECT_GT(countOf(mf->ScreenVolume, 4), 0);
    EXPECT_GT(countOf(mf->ScreenIndicator, 4), 0);
}

TEST_F(MarkerTest, AnExecutionBeyondTheLastBarIsNotDrawnButTheLastSignalIs) {
    signal("CloseLongSellSignal", 10); // execution at 11, beyond the ten bars
    DrawSignalMarkers(*mf);
    EXPECT_FALSE(rowsOf(main(), 200, 10).empty()) << "stem at bar 10";
    EXPECT_EQ(countOf(main(), 14), 0);
    EXPECT_EQ(colourAt(main(), 220, 60), 10) << "the cross bar reaches bar 11 in the right free space";
}

TEST_F(MarkerTest, FewerThanFourBarsOnlyClearTheBandScreens) {
    setBars({{100, 100, 100, 100, 1}, {200, 200, 200, 200, 1}, {150, 150, 150, 150, 1}});
    mf->ScreenVolume.line(0, 0, 10, 1, 4);
    DrawSignalMarkers(*mf);
    EXPECT_TRUE(blank(mf->ScreenVolume));
    EXPECT_TRUE(errorLines().isEmpty());
}

TEST_F(MarkerTest, ABarWithTwoKindsGetsBothMarkers) {
    signal("OpenLongBuySignal", 4); // execution at 5
    signal("CloseLongSellSignal", 5);
    DrawSignalMarkers(*mf);
    EXPECT_EQ(colourAt(main(), 100, 51), 14) << "the execution's triangle apex at bar 5";
    EXPECT_EQ(rowsOf(main(), 100, 10), (std::vector<int>{56, 57, 58, 59}))
        << "the close signal's stem at bar 5";
    EXPECT_EQ(colourAt(main(), 90, 60), 10) << "its cross bar; bar 6's execution T covers the rest";
}

TEST_F(MarkerTest, WideLinesAndARefusedScaleGoTheWayOfTheLinesDrawnOneByOne) {
    // Markers on a screen that draws wide lines are the box's own lines, glyph by glyph; lows that
    // give the scale no height refuse every line of every glyph with an error line of its own.
    signal("OpenLongBuySignal", 5);   // and its execution at 6: two triangles
    signal("CloseLongSellSignal", 7); // and its execution at 8: two Ts
    struct Case {
        const char* what;
        int drawWidth;
        bool flatLows; // every low 0, else the fixture's bars
        int errorLines;
    };
    const Case cases[] = {{"wide lines", 2, false, 0}, {"no scale height", 1, true, 3 + 3 + 2 + 2}};
    for (const Case& c : cases) {
        for (int i = 1; i <= 10; ++i)
            mf->LowK[static_cast<size_t>(i)] = c.flatLows ? 0 : i == 1 ? 100 : i == 2 ? 200 : 150;
        const auto errorsBefore = errorLines().size();
        PictureBox oneByOne(240, 100);
        for (PictureBox* box : {&mf->ScreenMain, &oneByOne}) {
            box->setDrawWidth(c.drawWidth);
            box->cls();
        }
        DrawSignalMarkers(*mf);
        EXPECT_EQ(static_cast<int>(errorLines().size() - errorsBefore), c.errorLines) << c.what;
        if (c.errorLines == 0) {
            PaintMultiLineArgs a;
            a.RefScaleArray = mf->LowK;
            a.RefScaleFrom = 1;
            a.RefScaleTo = 10;
            ChartScaling scale;
            ASSERT_TRUE(paintScale(a, scale));
            ASSERT_TRUE(oneByOne.setScaleHeight(scale.H) &&
                        oneByOne.setScaleWidth(ChartScaling::scaleWidth(10, mf->RightEdgeFreeSpace)));
            LineRaster raster(oneByOne);
            for (const SignalMarkerKind& kind : signalMarkerKinds())
                for (int i = 1; i <= 10; ++i)
                    if (!(mf->signalArrays.*kind.array).isEmpty(i) && !kind.onHighs)
                        drawMarkerGlyph(raster, i, scale.y(kind.farFactor * mf->LowK[static_cast<size_t>(i)]),
                                        scale.y(kind.nearFactor * mf->LowK[static_cast<size_t>(i)]), kind);
            EXPECT_GT(countOf(main(), 10), 0) << c.what;
        }
        EXPECT_TRUE(main().image() == oneByOne.image()) << c.what;
    }
    mf->ScreenMain.setDrawWidth(1);
}

TEST(MarkerLevels, LevelsAreFactorsOfThePriceWhereTheKindStands) {
    SignalArray marks("OpenLongBuySignal");
    marks.set(2);
    marks.set(5);
    const std::vector<double> low = {0, 10, 20, 30, 40, 50, 60};
    std::vector<double> farLevel(7, -1), nearLevel(7, -1);
    SignalMarkerLevels(marks, u"OpenLongBuySignal", low, farLevel, nearLevel, 0.97, 0.99, 4);
    EXPECT_EQ(nearLevel, (std::vector<double>{-1, -1, 0.99 * 20, -1, -1, -1, -1}))
        << "bar 5 is past the periods";
    EXPECT_EQ(farLevel, (std::vector<double>{-1, -1, 0.97 * 20, -1, -1, -1, -1}));
    SignalMarkerLevels(marks, u"openlongbuysignal", low, farLevel, nearLevel, 0.5, 0.5, 6);
    EXPECT_DOUBLE_EQ(nearLevel[5], -1) << "only the exact text counts";

    SignalArray status("HoldLongPosition", "NoLongPosition");
    status.set(3, SignalArray::First);
    status.set(4, SignalArray::Second);
    std::vector<double> band1(7, 0), band2(7, 0);
    PositionBandLevels(status, u"HoldLongPosition", band1, band2, 5);
    EXPECT_EQ(band1, (std::vector<double>{0, 1, 3, 2, 1, 1, 0})) << "bars 1 and 2 pin the scale to 1..3";
    EXPECT_EQ(band2, band1);
}

TEST(MarkerKinds, EightKindsInDrawingOrderWithTheirLevelsAndColours) {
    const auto& kinds = signalMarkerKinds();
    const char* order[] = {"OpenLongBuySignal",    "OpenLongBuyExecute",  "CloseLongSellSignal",
                           "CloseLongSellExecute", "OpenShortSellSignal", "OpenShortSellExecute",
                           "CloseShortBuySignal",  "CloseShortBuyExecute"};
    for (size_t k = 0; k < kinds.size(); ++k) {
        EXPECT_STREQ(kinds[k].text, order[k]);
        const bool execute = QString(order[k]).endsWith("Execute");
        const bool shortKind = QString(order[k]).contains("Short");
        EXPECT_EQ(kinds[k].colour, execute ? 14 : (shortKind ? 12 : 10)) << order[k];
        EXPECT_EQ(kinds[k].onHighs, shortKind) << order[k];
        // Long markers lie below the low, short ones above the high; opening ones nearer the bar.
        if (shortKind)
            EXPECT_TRUE(1 < kinds[k].nearFactor && kinds[k].nearFactor < kinds[k].farFactor) << order[k];
        else
            EXPECT_TRUE(1 > kinds[k].nearFactor && kinds[k].nearFactor > kinds[k].farFactor) << order[k];
    }
}

// Markers and bands over random marks and position stretches must set exactly the pixels, and leave
// exactly the current point, of drawing every line of every glyph and every bar of a band one by
// one, however many days share a pixel column.
class MarkerPixelsTest : public ChartTest {
protected:
    MarkerPixelsTest() {
        mf->RightEdgeFreeSpace = 5;
        mf->TOPedgeFREEspace = 10;
        mf->LOWedgeFREEspace = 10;
        mf->DrawStaticTradingSignalsOnOff = 1;
    }
    struct Drawn {
        QImage image;
        double x, y;
    };
    static Drawn drawn(const PictureBox& box) { return {box.image(), box.currentX(), box.currentY()}; }
    void clearScreens() {
        for (PictureBox* s : screens())
            s->cls();
    }
    // `days` bars of a random walk of the closes, each bar 3 high around its close.
    void setRandomWalkBars(std::mt19937_64& rng, int days) {
        std::uniform_real_distribution<double> move(-2, 2);
        std::vector<Bar> bars;
        double close = 100;
        for (int d = 1; d <= days; ++d) {
            close = std::max(close + move(rng), 5.0);
            bars.push_back({close, close + 1.5, close - 1.5, close, 1000});
        }
        setBars(bars);
    }

    // Every kind's glyphs, a line at a time, on its price array's scale.
    void markersOneByOne(int days) {
        for (const SignalMarkerKind& kind : signalMarkerKinds()) {
            const std::vector<double>& price = kind.onHighs ? mf->HighK : mf->LowK;
            PaintMultiLineArgs a;
            a.RefScaleArray = price;
            a.RefTopEdgeFreeSpace = mf->TOPedgeFREEspace;
            a.RefLowEdgeFreeSpace = mf->LOWedgeFREEspace;
            a.RefScaleFrom = 1;
            a.RefScaleTo = days;
            ChartScaling scale;
            ASSERT_TRUE(paintScale(a, scale));
            const SignalArray& marks = mf->signalArrays.*kind.array;
            bool any = false;
            for (int i = 1; i <= days; ++i)
                any = any || !marks.isEmpty(i);
            if (!any) continue;
            ASSERT_TRUE(mf->ScreenMain.setScaleHeight(scale.H) &&
                        mf->ScreenMain.setScaleWidth(ChartScaling::scaleWidth(days, mf->RightEdgeFreeSpace)));
            LineRaster raster(mf->ScreenMain);
            for (int i = 1; i <= days; ++i) {
                if (marks.isEmpty(i)) continue;
                drawMarkerGlyph(raster, i, scale.y(kind.farFactor * price[static_cast<size_t>(i)]),
                                scale.y(kind.nearFactor * price[static_cast<size_t>(i)]), kind);
            }
        }
    }

    // A band from bar 4 on, bar by bar, on the scale of its values.
    void bandOneByOne(PictureBox& screen, const SignalArray& status, const char16_t* hold, int days,
                      int colour) {
        std::vector<double> band1(mainframe::kPriceArraySize), band(mainframe::kPriceArraySize);
        PositionBandLevels(status, hold, band1, band, days);
        PaintMultiLineArgs a;
        a.RefScaleArray = band;
        a.RefScaleFrom = 1;
        a.RefScaleTo = days;
        ChartScaling scale;
        ASSERT_TRUE(paintScale(a, scale));
        ASSERT_TRUE(screen.setScaleHeight(scale.H) &&
                    screen.setScaleWidth(ChartScaling::scaleWidth(days, mf->RightEdgeFreeSpace)));
        LineRaster raster(screen);
        for (int j = 4; j <= days; ++j)
            raster.line(j - 1, scale.y(band[static_cast<size_t>(j - 1)]), j,
                        scale.y(band[static_cast<size_t>(j)]), colour);
    }
};

void expectSame(const char* what, const char* screen, const PictureBox& box, const QImage& image, double x,
                double y) {
    EXPECT_TRUE(box.image() == image) << what << ", " << screen;
    EXPECT_EQ(box.currentX(), x) << what << ", " << screen;
    EXPECT_EQ(box.currentY(), y) << what << ", " << screen;
}

TEST_F(MarkerPixelsTest, MarkersAndBandsSetThePixelsOfTheirLinesDrawnOneByOne) {
    struct Case {
        const char* what;
        int days, width, height;
        int markChance;  // a mark on about one bar in markChance, per kind
        int longestHold; // stretches of one position status of 1..longestHold bars
    };
    const Case cases[] = {
        {"a file of 2,500 days on a chart screen", 2500, 1016, 120, 60, 80},
        {"more pixel columns than days", 150, 600, 90, 8, 12},
        {"thousands of days on a few pixels", 4000, 9, 5, 30, 200},
        {"a mark on most bars, the position changing on every bar", 400, 300, 60, 1, 1},
        {"one pixel row", 800, 100, 1, 20, 30},
        {"four bars: one line of each band", 4, 50, 40, 2, 2},
    };
    // The marked days are found eight or thirty-two codes at a time: both forms.
    for (const series::KernelVersion version : series::supportedKernelVersions()) {
        const test_support::KernelVersionScope scope(version);
        SCOPED_TRACE(test_support::kernelVersionName(version));
        std::mt19937_64 rng(20261213);
        for (const Case& c : cases) {
            for (PictureBox* s : screens())
                s->resize(c.width, c.height);
            setRandomWalkBars(rng, c.days);
            mainframe::SignalArrays& arrays = mf->signalArrays;
            arrays.clear();
            std::uniform_int_distribution<int> chance(1, c.markChance);
            for (const SignalMarkerKind& kind : signalMarkerKinds())
                for (int d = 1; d <= c.days + 1; ++d)
                    if (chance(rng) == 1) (arrays.*kind.array).set(d);
            std::uniform_int_distribution<int> stretch(1, c.longestHold);
            std::uniform_int_distribution<int> code(0, 2);
            for (SignalArray* status : {&arrays.LongPositionStatus, &arrays.ShortPositionStatus})
                for (int d = 1; d <= c.days + 1;) {
                    const auto value = static_cast<SignalArray::Code>(code(rng));
                    for (int k = stretch(rng); k > 0 && d <= c.days + 1; --k, ++d)
                        status->set(d, value);
                }
            // Held on bar 4 at least, so each band shows.
            arrays.LongPositionStatus.set(4, SignalArray::First);
            arrays.ShortPositionStatus.set(4, SignalArray::First);

            clearScreens();
            DrawSignalMarkers(*mf);
            const Drawn main = drawn(mf->ScreenMain), longBand = drawn(mf->ScreenVolume),
                        shortBand = drawn(mf->ScreenIndicator);
            EXPECT_GT(countOf(mf->ScreenVolume, 10), 0) << c.what;
            EXPECT_GT(countOf(mf->ScreenIndicator, 12), 0) << c.what;

            clearScreens();
            markersOneByOne(c.days);
            bandOneByOne(mf->ScreenVolume, arrays.LongPositionStatus, u"HoldLongPosition", c.days, 10);
            bandOneByOne(mf->ScreenIndicator, arrays.ShortPositionStatus, u"HoldShortPosition", c.days, 12);
            expectSame(c.what, "markers", mf->ScreenMain, main.image, main.x, main.y);
            expectSame(c.what, "long band", mf->ScreenVolume, longBand.image, longBand.x, longBand.y);
            expectSame(c.what, "short band", mf->ScreenIndicator, shortBand.image, shortBand.x, shortBand.y);
            EXPECT_TRUE(errorLines().isEmpty()) << c.what;
        }
    }
}

// The markers of one system after another on the same analysis object: whatever changed the
// prices, the bars or the free space between two of them, the second is drawn on the scale of the
// prices it finds, as its lines drawn one by one are.
TEST_F(MarkerPixelsTest, MarkersAfterAChangeOfThePricesGetTheScaleOfThePricesTheyFind) {
    struct Case {
        const char* what;
        void (*change)(QuintaroAnalysis& mf, int days);
    };
    static constexpr auto atDay = [](std::vector<double>& v, int day) -> double& {
        return v[static_cast<size_t>(day)];
    };
    const Case cases[] = {
        {"nothing changed", [](QuintaroAnalysis&, int) {}},
        {"an edit of one low below the least", [](QuintaroAnalysis& mf, int) { atDay(mf.LowK, 700) = 1; }},
        {"an edit of one high above the greatest",
         [](QuintaroAnalysis& mf, int) { atDay(mf.HighK, 3) = 1000; }},
        {"an edit of the last bar", [](QuintaroAnalysis& mf, int days) { atDay(mf.LowK, days) = 0.5; }},
        {"an edit of the first bar", [](QuintaroAnalysis& mf, int) { atDay(mf.HighK, 1) = 900; }},
        {"the greatest high lowered",
         [](QuintaroAnalysis& mf, int days) {
             const auto top = std::max_element(mf.HighK.begin() + 1, mf.HighK.begin() + days + 1);
             *top -= 30;
         }},
        {"a cut of the newest bars", [](QuintaroAnalysis& mf, int days) { mf.PeriodenCounter = days - 400; }},
        {"more bars",
         [](QuintaroAnalysis& mf, int days) {
             atDay(mf.LowK, days + 1) = 3;
             atDay(mf.HighK, days + 1) = 400;
             mf.PeriodenCounter = days + 1;
         }},
        {"a walk-forward step: every price a day on",
         [](QuintaroAnalysis& mf, int days) {
             for (std::vector<double>* v : {&mf.LowK, &mf.HighK})
                 std::copy(v->begin() + 2, v->begin() + days + 2, v->begin() + 1);
         }},
        {"a new file: other prices of as many bars",
         [](QuintaroAnalysis& mf, int days) {
             for (int d = 1; d <= days; ++d) {
                 atDay(mf.LowK, d) = 50 + d % 13;
                 atDay(mf.HighK, d) = 70 + d % 17;
             }
         }},
        {"more free space above and below",
         [](QuintaroAnalysis& mf, int) {
             mf.TOPedgeFREEspace = 25;
             mf.LOWedgeFREEspace = 15;
         }},
        {"a low that is no number", [](QuintaroAnalysis& mf, int) { atDay(mf.LowK, 20) = std::nan(""); }},
    };
    const int days = 1200;
    std::mt19937_64 rng(20261214);
    for (const Case& c : cases) {
        for (PictureBox* s : screens())
            s->resize(700, 110);
        mf->TOPedgeFREEspace = 10;
        mf->LOWedgeFREEspace = 10;
        setRandomWalkBars(rng, days);
        mainframe::SignalArrays& arrays = mf->signalArrays;
        arrays.clear();
        std::uniform_int_distribution<int> chance(1, 40);
        for (const SignalMarkerKind& kind : signalMarkerKinds())
            for (int d = 1; d <= days; ++d)
                if (chance(rng) == 1) (arrays.*kind.array).set(d);

        clearScreens();
        DrawSignalMarkers(*mf);
        c.change(*mf, days);
        clearScreens();
        DrawSignalMarkers(*mf);
        const Drawn main = drawn(mf->ScreenMain);

        clearScreens();
        markersOneByOne(static_cast<int>(mf->PeriodenCounter));
        expectSame(c.what, "markers", mf->ScreenMain, main.image, main.x, main.y);
        EXPECT_TRUE(errorLines().isEmpty()) << c.what;
    }
}

// A system's markers are held back until the screen is read; whatever the next system writes into
// the prices and the signal arrays before that, the screen shows the markers of the prices and marks
// they were drawn with. Drawn at once where the screen cannot hold them, they are the same.
TEST_F(MarkerPixelsTest, HeldMarkersShowThePricesAndMarksTheyWereDrawnWith) {
    struct Case {
        const char* what;
        bool holdingBack;
        std::size_t budget;
    };
    const Case cases[] = {
        {"held until read", true, PictureBox::kDefaultHeldBytes},
        {"a budget too small to hold them", true, 512},
        {"holding back switched off", false, PictureBox::kDefaultHeldBytes},
    };
    const int days = 600;
    const std::size_t keptBudget = mf->ScreenMain.heldBudget();
    for (const Case& c : cases) {
        std::mt19937_64 rng(20261215);
        for (PictureBox* s : screens())
            s->resize(500, 100);
        setRandomWalkBars(rng, days);
        mainframe::SignalArrays& arrays = mf->signalArrays;
        const auto markAtRandom = [&](int chanceOfOne) {
            arrays.clear();
            std::uniform_int_distribution<int> chance(1, chanceOfOne);
            for (const SignalMarkerKind& kind : signalMarkerKinds())
                for (int d = 1; d <= days; ++d)
                    if (chance(rng) == 1) (arrays.*kind.array).set(d);
        };
        markAtRandom(6);
        const mainframe::SignalArrays marks = arrays;
        const std::vector<double> lows = mf->LowK, highs = mf->HighK;

        PictureBox& main = mf->ScreenMain;
        main.setHeldBudget(c.budget);
        main.setHoldingBack(c.holdingBack);
        clearScreens();
        DrawSignalMarkers(*mf);
        // The next system's work: other prices, other marks.
        for (int d = 1; d <= days; ++d) {
            mf->LowK[static_cast<size_t>(d)] *= 1.25;
            mf->HighK[static_cast<size_t>(d)] = 300 - mf->HighK[static_cast<size_t>(d)];
        }
        markAtRandom(3);
        const Drawn shown = drawn(main);

        arrays = marks;
        mf->LowK = lows;
        mf->HighK = highs;
        clearScreens();
        markersOneByOne(days);
        expectSame(c.what, "markers", main, shown.image, shown.x, shown.y);
        EXPECT_GT(countOf(main, 12), 0) << c.what;
        EXPECT_TRUE(errorLines().isEmpty()) << c.what;
        main.setHoldingBack(true);
        main.setHeldBudget(keptBudget);
    }
}

// The markers of a run's systems pile up on the main screen, each system's held back with the bars
// and prices of its glyphs; the prices change from system to system. Read at the end, the screen
// shows every system's markers as drawing each system's glyphs one by one in turn shows them,
// whichever kinds a system marks (kinds without a glyph among those with some, one side only, none).
TEST_F(MarkerPixelsTest, PiledUpSystemsMarkersShowEachSystemsPricesAndMarks) {
    struct Case {
        const char* what;
        unsigned kinds; // bit k: kind k of signalMarkerKinds() is marked
        int chanceOfOne;
        bool holdingBack;
    };
    const Case cases[] = {
        {"every kind", 0xffu, 9, true},
        {"the executions only", 0xaau, 7, true},
        {"the first and last kind of each side", 0x99u, 5, true},
        {"the lows only", 0x0fu, 4, true},
        {"the highs only, one kind", 0x40u, 3, true},
        {"no kind", 0x00u, 2, true},
        {"every kind, drawn at once", 0xffu, 9, false},
    };
    const int days = 400;
    constexpr int kSystems = 6;
    for (const Case& c : cases) {
        std::mt19937_64 rng(20261214);
        for (PictureBox* s : screens())
            s->resize(420, 120);
        setRandomWalkBars(rng, days);
        mainframe::SignalArrays& arrays = mf->signalArrays;
        PictureBox& main = mf->ScreenMain;
        main.setHoldingBack(c.holdingBack);
        struct System {
            mainframe::SignalArrays marks;
            std::vector<double> lows, highs;
        };
        std::vector<System> systems;
        clearScreens();
        for (int k = 0; k < kSystems; ++k) {
            arrays.clear();
            std::uniform_int_distribution<int> chance(1, c.chanceOfOne);
            for (size_t kind = 0; kind < signalMarkerKinds().size(); ++kind)
                if ((c.kinds >> kind) & 1u)
                    for (int d = 1; d <= days; ++d)
                        if (chance(rng) == 1) (arrays.*signalMarkerKinds()[kind].array).set(d);
            systems.push_back({arrays, mf->LowK, mf->HighK});
            DrawSignalMarkers(*mf);
            // The next system's prices.
            for (int d = 1; d <= days; ++d) {
                mf->LowK[static_cast<size_t>(d)] *= 1.0 + 0.05 * (k + 1);
                mf->HighK[static_cast<size_t>(d)] += 0.5 * d / days;
            }
        }
        const Drawn shown = drawn(main);

        main.setHoldingBack(true);
        clearScreens();
        for (const System& system : systems) {
            arrays = system.marks;
            mf->LowK = system.lows;
            mf->HighK = system.highs;
            markersOneByOne(days);
        }
        expectSame(c.what, "markers", main, shown.image, shown.x, shown.y);
        EXPECT_EQ(blank(main), c.kinds == 0) << c.what;
        EXPECT_TRUE(errorLines().isEmpty()) << c.what;
    }
}

// A step series: stretches of one value of random length, a few odd values among them.
std::vector<double> stepSeries(int days, int longest, std::mt19937_64& rng) {
    std::vector<double> s(static_cast<size_t>(days) + 1, 0.0);
    std::uniform_int_distribution<int> stretch(1, longest);
    std::uniform_real_distribution<double> value(-40, 60);
    for (size_t i = 1; i < s.size();) {
        const double v = std::round(value(rng) * 100) / 100;
        for (int k = stretch(rng); k > 0 && i < s.size(); --k, ++i)
            s[i] = v;
    }
    return s;
}

class StepLineTest : public ChartTest {};

TEST_F(StepLineTest, AStepLineSetsThePixelsOfThePainterAndOfItsLinesDrawnOneByOne) {
    struct Case {
        const char* what;
        int days, width, height, longest, from;
        double freeSpace;
        double left;                             // the boxes' scale left, which the painter keeps
        std::vector<std::pair<int, double>> odd; // bars given values no pixel can hold
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"an equity line of 2,500 days", 2500, 1016, 150, 120, 1, 0, 0, {}},
        {"a change on every bar", 700, 300, 80, 1, 1, 10, 0, {}},
        {"more pixel columns than days", 90, 700, 100, 6, 1, 0, 0, {}},
        {"thousands of days on a few pixels", 5000, 9, 5, 300, 4, 0, 0, {}},
        {"a negative scale width: columns fall as the bars rise", 400, 200, 60, 20, 2, -250, 405, {}},
        {"values no pixel can hold",
         900,
         400,
         90,
         40,
         1,
         0,
         0,
         {{100, nan}, {101, nan}, {300, inf}, {500, 1e300}}},
        {"one line", 1, 50, 50, 1, 1, 0, 0, {}},
    };
    std::mt19937_64 rng(77);
    for (const Case& c : cases) {
        std::vector<double> s = stepSeries(c.days, c.longest, rng);
        for (const auto& [bar, v] : c.odd)
            s[static_cast<size_t>(bar)] = v;
        // The scale: the extremes of two bars of their own, so odd values leave it finite.
        std::vector<double> scaleSeries = {0, -40, 60};
        PictureBox steps(c.width, c.height), painter(c.width, c.height), oneByOne(c.width, c.height);
        for (PictureBox* box : {&steps, &painter, &oneByOne})
            box->setScale(c.left, 0, 1, 1);
        PaintMultiLineArgs a;
        a.RefScaleWidth = ChartScaling::scaleWidth(c.days, c.freeSpace);
        a.RefScaleArray = scaleSeries;
        a.RefScaleFrom = 1;
        a.RefScaleTo = 2;
        a.RefDrawFrom = c.from;
        a.RefDrawTo = c.days;
        a.RefFirstSeries = s;
        a.RefSecondSeries = s;
        a.RefColorNumber = 14;
        a.RefFirstOffset = -1;
        a.RefFirstXOffset = -1;
        a.RefScreen = &steps;
        ASSERT_TRUE(paintStepLine(a)) << c.what;
        a.RefScreen = &painter;
        ASSERT_TRUE(PaintMultiLine(*mf, a).ok) << c.what;
        ChartScaling scale;
        ASSERT_TRUE(paintScale(a, scale));
        ASSERT_TRUE(oneByOne.setScaleHeight(scale.H) && oneByOne.setScaleWidth(a.RefScaleWidth));
        {
            LineRaster raster(oneByOne);
            for (int j = c.from; j <= c.days; ++j)
                raster.line(j - 1, scale.y(s[static_cast<size_t>(j - 1)]), j,
                            scale.y(s[static_cast<size_t>(j)]), 14);
        }
        EXPECT_GT(countOf(steps, 14), 0) << c.what;
        for (const PictureBox* other : {&painter, &oneByOne}) {
            EXPECT_TRUE(steps.image() == other->image()) << c.what;
            EXPECT_EQ(steps.currentX(), other->currentX()) << c.what;
            EXPECT_EQ(steps.currentY(), other->currentY()) << c.what;
            EXPECT_EQ(steps.scaleHeight(), other->scaleHeight()) << c.what;
            EXPECT_EQ(steps.scaleWidth(), other->scaleWidth()) << c.what;
        }
    }
}

// An equity line is scaled on its own series: the step line takes the extremes from its stretches'
// values, which must be the very scale the painter's search finds, over the scale's bars only.
TEST_F(StepLineTest, AStepLineScaledOnItsOwnSeriesGetsThePaintersScale) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> set; // bars given their own values
        int scaleFrom = 1, scaleTo = 0;          // 0: the last bar drawn
        double low = -40, high = 60;             // the range of the random stretches' values
    };
    const Case cases[] = {
        {"an equity line of stretches", {}},
        {"the greatest value on bar 0 alone, outside the scale's bars", {{0, 900}}},
        {"the least value on bar 0 alone, outside the scale's bars", {{0, -900}}},
        {"the least value on the last bar alone", {{600, -77.25}}},
        {"a scale over fewer bars than are drawn", {{500, 950}}, 1, 300},
        {"a scale that starts on bar 0", {{0, 1200}}, 0, 0},
        {"a scale that starts past the first stretches", {{2, 950}}, 40, 0},
        {"zeros of both signs as the least value", {{50, -0.0}, {51, 0.0}, {90, 0.0}}, 1, 0, 1, 60},
        {"zeros of both signs as the greatest value", {{50, 0.0}, {51, -0.0}}, 1, 0, -40, -1},
        {"a value that is no number", {{70, nan}}},
        {"a value that is no number on bar 0 alone, outside the scale's bars", {{0, nan}}},
        {"values beyond where the searches start", {}, 1, 0, -3e9, -2e9},
    };
    const int days = 600;
    for (const series::KernelVersion version : series::supportedKernelVersions()) {
        const test_support::KernelVersionScope scope(version);
        std::mt19937_64 rng(91);
        for (const Case& c : cases) {
            std::vector<double> s(days + 1);
            std::uniform_int_distribution<int> stretch(1, 40);
            std::uniform_real_distribution<double> value(c.low, c.high);
            for (size_t i = 0; i < s.size();) {
                const double v = std::round(value(rng) * 4) / 4;
                for (int k = stretch(rng); k > 0 && i < s.size(); --k, ++i)
                    s[i] = v;
            }
            for (const auto& [bar, v] : c.set)
                s[static_cast<size_t>(bar)] = v;
            PictureBox steps(500, 120), painter(500, 120);
            PaintMultiLineArgs a;
            a.RefScaleWidth = ChartScaling::scaleWidth(days, 3);
            a.RefScaleArray = s;
            a.RefTopEdgeFreeSpace = 2;
            a.RefLowEdgeFreeSpace = 3;
            a.RefScaleFrom = c.scaleFrom;
            a.RefScaleTo = c.scaleTo == 0 ? days : c.scaleTo;
            a.RefAutoScaleOnOff = -1;
            a.RefDrawFrom = 1;
            a.RefDrawTo = days;
            a.RefFirstSeries = s;
            a.RefSecondSeries = s;
            a.RefColorNumber = 14;
            a.RefFirstOffset = -1;
            a.RefFirstXOffset = -1;
            a.RefScreen = &steps;
            ASSERT_TRUE(paintStepLine(a)) << c.what;
            a.RefScreen = &painter;
            ASSERT_TRUE(PaintMultiLine(*mf, a).ok) << c.what;
            const std::string what =
                std::string(c.what) + " (" + test_support::kernelVersionName(version) + ")";
            EXPECT_EQ(std::bit_cast<uint64_t>(steps.scaleHeight()),
                      std::bit_cast<uint64_t>(painter.scaleHeight()))
                << what << ": " << steps.scaleHeight() << " / " << painter.scaleHeight();
            EXPECT_TRUE(steps.image() == painter.image()) << what;
            EXPECT_EQ(steps.currentX(), painter.currentX()) << what;
            EXPECT_EQ(std::bit_cast<uint64_t>(steps.currentY()), std::bit_cast<uint64_t>(painter.currentY()))
                << what;
        }
    }
}

TEST_F(StepLineTest, CallsItDoesNotTakeDrawNothingAndAreLeftToThePainter) {
    const std::vector<double> s = {0, 1, 2, 2, 3, 3, 3, 1, 1, 2, 2};
    const std::vector<double> other = s;
    const std::vector<double> flat(11, 5.0);
    const auto base = [&] {
        PaintMultiLineArgs a;
        a.RefScaleWidth = 12;
        a.RefScaleArray = s;
        a.RefScaleFrom = 1;
        a.RefScaleTo = 10;
        a.RefDrawFrom = 1;
        a.RefDrawTo = 10;
        a.RefFirstSeries = s;
        a.RefSecondSeries = s;
        a.RefColorNumber = 10;
        a.RefFirstOffset = -1;
        a.RefFirstXOffset = -1;
        return a;
    };
    struct Refused {
        const char* what;
        void (*change)(PaintMultiLineArgs&, const std::vector<double>&, const std::vector<double>&);
    };
    const Refused refused[] = {
        {"two different series", [](PaintMultiLineArgs& a, const std::vector<double>& o,
                                    const std::vector<double>&) { a.RefSecondSeries = o; }},
        {"another offset", [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefFirstOffset = 0; }},
        {"another x offset", [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefSecondXOffset = 1; }},
        {"an x multiplier", [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefXMultiplier = 2; }},
        {"a step of 2", [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefDrawStep = 2; }},
        {"boxes", [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefBoxOnOff = -1; }},
        {"a level line", [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefLevelLineOnOff = -1; }},
        {"compared colours",
         [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefCompareColorOnOff = -1; }},
        {"a colour outside the palette",
         [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefColorNumber = 16; }},
        {"a bar between whole bars",
         [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefDrawTo = 9.5; }},
        {"bar 0 first", [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefDrawFrom = 0; }},
        {"no bars", [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefDrawFrom = 11; }},
        {"bars beyond the series", [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefDrawTo = 11; }},
        {"a scale range beyond the series",
         [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefScaleTo = 11; }},
        {"a flat scale",
         [](PaintMultiLineArgs& a, const auto&, const std::vector<double>& f) { a.RefScaleArray = f; }},
        {"a scale width of 0", [](PaintMultiLineArgs& a, const auto&, const auto&) { a.RefScaleWidth = 0; }},
    };
    for (const Refused& r : refused) {
        PictureBox box(60, 40);
        box.setCurrentX(7);
        PaintMultiLineArgs a = base();
        a.RefScreen = &box;
        r.change(a, other, flat);
        EXPECT_FALSE(paintStepLine(a)) << r.what;
        EXPECT_TRUE(blank(box)) << r.what;
        EXPECT_EQ(box.currentX(), 7) << r.what;
    }
    PictureBox box(60, 40);
    box.setDrawWidth(2);
    PaintMultiLineArgs a = base();
    a.RefScreen = &box;
    EXPECT_FALSE(paintStepLine(a)) << "wide lines are the box's own";
    EXPECT_TRUE(blank(box));
}

// The equity lines of the systems of a file pile up on their screen until its next clear, each
// held back with the few values it needs while the next system's back test writes its series over
// the same memory. Drawn when the screen is read (in between, at the end, or to make room where
// the budget is small), they give the pictures, current points, scales, error lines and beeps of
// drawing each line at once.
TEST_F(StepLineTest, HeldStepLinesPiledUpGiveThePicturesOfDrawingEachAtOnce) {
    struct Case {
        const char* what;
        int days, width, height, longest;
        std::size_t budget;
        int readAfter;         // the screen is read after this line (-1: only at the end)
        std::vector<int> flat; // lines whose series has one value (the painter refuses its scale)
    };
    const Case cases[] = {
        {"30 systems on 300 days", 300, 1016, 81, 25, PictureBox::kDefaultHeldBytes, -1, {}},
        {"read half-way", 300, 1016, 81, 25, PictureBox::kDefaultHeldBytes, 14, {}},
        {"a budget of a few lines", 2500, 1016, 81, 60, 4096, -1, {}},
        {"a change on every bar, more days than columns",
         900,
         200,
         60,
         1,
         PictureBox::kDefaultHeldBytes,
         -1,
         {}},
        {"lines without trades among them", 300, 1016, 81, 25, PictureBox::kDefaultHeldBytes, 20, {3, 4, 21}},
        {"two bars", 2, 100, 50, 1, PictureBox::kDefaultHeldBytes, -1, {}},
    };
    constexpr int kLines = 30;
    for (const Case& c : cases) {
        std::mt19937_64 rng(123);
        std::vector<std::vector<double>> series;
        for (int k = 0; k < kLines; ++k) {
            series.push_back(stepSeries(c.days, c.longest, rng));
            // Some lines end on a stretch of one bar.
            if (k % 3 == 0) series.back().back() += 1;
            if (std::find(c.flat.begin(), c.flat.end(), k) != c.flat.end())
                std::fill(series.back().begin(), series.back().end(), 5.0);
        }
        PictureBox held(c.width, c.height), atOnce(c.width, c.height);
        held.setHeldBudget(c.budget);
        atOnce.setHoldingBack(false);
        for (PictureBox* box : {&held, &atOnce}) {
            box->setBackColor(15);
            // Wiped twice unread, as the systems' screens are.
            for (int k = 0; k < 2; ++k) {
                box->line(0, 0, 1, 1, 0);
                box->cls();
            }
        }
        // The one series every back test writes in turn.
        std::vector<double> equity(static_cast<size_t>(c.days) + 1);
        const auto draw = [&](PictureBox& box, bool holding, int k) {
            equity = series[static_cast<size_t>(k)];
            PaintMultiLineArgs a;
            a.RefScreen = &box;
            a.RefScaleWidth = ChartScaling::scaleWidth(c.days, 5);
            a.RefScaleArray = equity;
            a.RefScaleFrom = 1;
            a.RefScaleTo = c.days;
            a.RefAutoScaleOnOff = -1;
            a.RefDrawFrom = 1;
            a.RefDrawTo = c.days;
            a.RefFirstSeries = equity;
            a.RefSecondSeries = equity;
            a.RefColorNumber = 14;
            a.RefFirstOffset = -1;
            a.RefFirstXOffset = -1;
            if (!holding || !holdStepLine(*mf, a)) PaintMultiLine(*mf, a);
            std::fill(equity.begin(), equity.end(), -1e6);
        };
        struct After {
            double x, y, height, width;
            qsizetype errors;
            uint64_t beeps;
            bool operator==(const After&) const = default;
        };
        std::size_t mostHeld = 0;
        const auto run = [&](PictureBox& box, bool holding, std::vector<QImage>& reads) {
            std::vector<After> after;
            platform::resetBeepCount();
            const qsizetype errorsBefore = errorLines().size();
            for (int k = 0; k < kLines; ++k) {
                draw(box, holding, k);
                mostHeld = std::max(mostHeld, box.heldDrawings());
                after.push_back({box.currentX(), box.currentY(), box.scaleHeight(), box.scaleWidth(),
                                 errorLines().size() - errorsBefore, platform::beepCount()});
                if (k == c.readAfter) reads.push_back(box.image());
            }
            reads.push_back(box.image());
            return after;
        };
        std::vector<QImage> heldReads, atOnceReads;
        const std::vector<After> heldAfter = run(held, true, heldReads);
        EXPECT_GT(mostHeld, 1u) << c.what << ": the lines were held";
        const std::vector<After> atOnceAfter = run(atOnce, false, atOnceReads);
        ASSERT_EQ(heldReads.size(), atOnceReads.size()) << c.what;
        for (std::size_t r = 0; r < heldReads.size(); ++r)
            EXPECT_TRUE(heldReads[r] == atOnceReads[r]) << c.what << ", read " << r;
        EXPECT_GT(countOf(held, 14), 0) << c.what;
        for (int k = 0; k < kLines; ++k) {
            const After& h = heldAfter[static_cast<size_t>(k)];
            const After& o = atOnceAfter[static_cast<size_t>(k)];
            EXPECT_EQ(std::bit_cast<uint64_t>(h.x), std::bit_cast<uint64_t>(o.x)) << c.what << ", line " << k;
            EXPECT_EQ(std::bit_cast<uint64_t>(h.y), std::bit_cast<uint64_t>(o.y)) << c.what << ", line " << k;
            EXPECT_TRUE(h == o) << c.what << ", line " << k;
        }
        EXPECT_EQ(heldAfter.back().errors, static_cast<qsizetype>(c.flat.size())) << c.what;
    }
}

// A series written stretch by stretch (as the back test writes its equity) is drawn from the
// stretches it was written in: the pictures, scales, current points, error lines and beeps of the
// painter's drawing and of the step line found by a pass over the series. Written neighbours may
// hold the same value (zeros of both signs among them), values may be no pixel's, the first and the
// last bar drawn may lie inside a stretch, and the stretches may not cover the bars drawn (the
// series, which then reads otherwise past them, decides).
TEST_F(StepLineTest, AStepLineFromItsWrittenStretchesGivesThePaintersDrawing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Runs = std::vector<std::pair<int, double>>; // each stretch's first bar and value
    // Stretches of 1 to `longest` bars over bars 1..days - 1 after bar 0 alone, every `same`-th
    // holding the value of the one before (0: none).
    const auto writtenRuns = [](std::mt19937_64& rng, int days, int longest, int same) {
        Runs runs = {{0, 0.0}};
        std::uniform_int_distribution<int> length(1, longest);
        std::uniform_real_distribution<double> value(-40, 60);
        for (int bar = 1, k = 1; bar < days; bar += length(rng), ++k)
            runs.emplace_back(bar, same != 0 && k % same == 0 ? runs.back().second
                                                              : std::round(value(rng) * 100) / 100);
        return runs;
    };
    struct Case {
        const char* what;
        Runs runs;
        int days;                       // the bars the stretches cover: 0..days - 1
        int drawFrom, drawTo;           // drawTo 0: days - 1
        int scaleFrom = 1, scaleTo = 0; // scaleTo 0: drawTo
        int seriesDays = 0;             // the series' length where it is longer than `days`
        bool ownScale = true;           // false: scaled on values of its own, -40 and 60
    };
    std::mt19937_64 rng(66);
    std::vector<Case> cases = {
        {"an equity line of 300 days", writtenRuns(rng, 302, 25, 0), 302, 1, 300},
        {"neighbours of one value", writtenRuns(rng, 302, 25, 2), 302, 1, 300},
        {"stretches of one bar", writtenRuns(rng, 302, 1, 3), 302, 1, 0},
        {"zeros of both signs side by side",
         {{0, 0.0}, {1, -0.0}, {5, 0.0}, {9, 3}, {20, -0.0}, {30, 0.0}, {35, -2}},
         41,
         1,
         40},
        {"zeros of both signs as the only values", {{0, -0.0}, {1, 0.0}, {7, -0.0}, {9, 0.0}}, 20, 1, 0},
        {"the bars drawn start and end inside stretches", writtenRuns(rng, 302, 40, 4), 302, 37, 250},
        {"a scale over fewer bars than are drawn", writtenRuns(rng, 302, 25, 0), 302, 1, 300, 1, 100},
        {"a scale from bar 0", writtenRuns(rng, 302, 25, 0), 302, 1, 300, 0, 300},
        {"a flat line: the painter refuses its scale",
         {{0, 0.0}, {1, 0.0}, {90, 0.0}, {301, 0.0}},
         302,
         1,
         300},
        {"a scale beyond the series", writtenRuns(rng, 302, 25, 0), 302, 1, 300, 1, 305},
        {"stretches that end before the last bar drawn", writtenRuns(rng, 200, 25, 0), 200, 1, 300, 1, 0,
         302},
        {"stretches that start after the first bar drawn", {{3, 5}, {8, 6}, {40, 5}}, 60, 1, 59},
        {"one bar drawn", {{0, 1}, {1, 2}}, 2, 1, 1},
    };
    {
        Runs odd = writtenRuns(rng, 302, 25, 0);
        odd[4].second = nan;
        odd[9].second = inf;
        odd[12].second = 1e300;
        cases.push_back({"values no pixel can hold", odd, 302, 1, 300, 1, 2, 0, false});
        cases.push_back({"values that are no numbers in its own scale", odd, 302, 1, 300});
    }
    for (const Case& c : cases) {
        const int drawTo = c.drawTo != 0 ? c.drawTo : c.days - 1;
        // The series as written, then what an earlier run left past the stretches' bars.
        std::vector<double> series(static_cast<size_t>(std::max(c.days, c.seriesDays)), 7.0);
        std::vector<double> starts, values;
        for (size_t k = 0; k < c.runs.size(); ++k) {
            const int end = k + 1 < c.runs.size() ? c.runs[k + 1].first : c.days;
            std::fill(series.begin() + c.runs[k].first, series.begin() + end, c.runs[k].second);
            starts.push_back(c.runs[k].first);
            values.push_back(c.runs[k].second);
        }
        for (size_t bar = static_cast<size_t>(c.days); bar < series.size(); ++bar)
            series[bar] = bar % 50 < 25 ? -12.5 : 33;
        const SeriesStretches known{starts.data(), values.data(), starts.size(), c.days};
        const std::vector<double> otherScale = {0, -40, 60};
        PictureBox written(700, 90), writtenAtOnce(700, 90), searched(700, 90), painter(700, 90);
        writtenAtOnce.setHoldingBack(false);
        painter.setHoldingBack(false);
        struct After {
            QImage image;
            uint64_t x, y, height, width, beeps;
            qsizetype errors;
        };
        const auto draw = [&](PictureBox& box, int way) {
            box.setScale(0, 0, 1, 1);
            platform::resetBeepCount();
            const qsizetype errorsBefore = errorLines().size();
            // Two lines piled up, the second a bar shorter.
            for (const int to : {drawTo, drawTo - 1}) {
                if (to < c.drawFrom) continue;
                PaintMultiLineArgs a;
                a.RefScreen = &box;
                a.RefScaleWidth = ChartScaling::scaleWidth(drawTo, 4);
                a.RefScaleArray = c.ownScale ? series : otherScale;
                a.RefScaleFrom = c.scaleFrom;
                a.RefScaleTo = c.scaleTo != 0 ? c.scaleTo : to;
                a.RefAutoScaleOnOff = -1;
                a.RefDrawFrom = c.drawFrom;
                a.RefDrawTo = to;
                a.RefFirstSeries = series;
                a.RefSecondSeries = series;
                a.RefColorNumber = 14;
                a.RefFirstOffset = -1;
                a.RefFirstXOffset = -1;
                const bool done = way == 0 ? holdStepLine(*mf, a, known) : way == 1 && holdStepLine(*mf, a);
                if (!done) PaintMultiLine(*mf, a);
            }
            return After{box.image(),
                         std::bit_cast<uint64_t>(box.currentX()),
                         std::bit_cast<uint64_t>(box.currentY()),
                         std::bit_cast<uint64_t>(box.scaleHeight()),
                         std::bit_cast<uint64_t>(box.scaleWidth()),
                         platform::beepCount(),
                         errorLines().size() - errorsBefore};
        };
        const After held = draw(written, 0), atOnce = draw(writtenAtOnce, 0);
        if (held.errors == 0) {
            EXPECT_GT(countOf(written, 14), 0) << c.what;
        }
        const After wants[] = {draw(searched, 1), draw(painter, 2)};
        for (int way = 0; way < 4; ++way) {
            const After& got = way < 2 ? held : atOnce;
            const After& want = wants[way % 2];
            const std::string what = std::string(c.what) + (way < 2 ? " held" : " at once") +
                                     (way % 2 == 0 ? " / searched" : " / painter");
            EXPECT_TRUE(got.image == want.image) << what;
            EXPECT_EQ(got.x, want.x) << what;
            EXPECT_EQ(got.y, want.y) << what;
            EXPECT_EQ(got.height, want.height) << what;
            EXPECT_EQ(got.width, want.width) << what;
            EXPECT_EQ(got.beeps, want.beeps) << what;
            EXPECT_EQ(got.errors, want.errors) << what;
        }
    }
}

// Lines are held while nothing forces them out: the held way keeps them until the screen is read.
TEST_F(StepLineTest, StepLinesAreHeldUntilTheScreenIsRead) {
    std::mt19937_64 rng(5);
    std::vector<double> equity = stepSeries(300, 25, rng);
    PictureBox box(1016, 81);
    for (int k = 0; k < 2; ++k) {
        box.line(0, 0, 1, 1, 0);
        box.cls();
    }
    PaintMultiLineArgs a;
    a.RefScreen = &box;
    a.RefScaleWidth = ChartScaling::scaleWidth(300, 5);
    a.RefScaleArray = equity;
    a.RefScaleFrom = 1;
    a.RefScaleTo = 300;
    a.RefAutoScaleOnOff = -1;
    a.RefDrawFrom = 1;
    a.RefDrawTo = 300;
    a.RefFirstSeries = equity;
    a.RefSecondSeries = equity;
    a.RefColorNumber = 14;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = -1;
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(holdStepLine(*mf, a));
    EXPECT_EQ(box.heldDrawings(), 3u);
    EXPECT_GT(countOf(box, 14), 0);
    EXPECT_EQ(box.heldDrawings(), 0u);
}

} // namespace
