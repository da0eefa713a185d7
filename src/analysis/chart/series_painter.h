#pragma once
// The scaling rule of the chart screens and the series painter every chart line is drawn with.
//
// Screens keep a user scale with its left and top edge at 0: x grows to the right, y downwards. A
// drawing of N periods with spacing d has the scale width (N + N / 100 x RightEdgeFreeSpace) x d
// and puts period i at x = d x i, so the right RightEdgeFreeSpace percent stay free for lines into
// the future. The scale height comes from the extremes of a scale series with free space above and
// below in percent of the extremes themselves.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class QuintaroAnalysis;
class PictureBox;
class SharedPaintScale;

struct ChartScaling {
    // (N + N / 100 x RightEdgeFreeSpace) x spacing.
    static double scaleWidth(double periods, double rightEdgeFreeSpace, double spacing = 1);
    // Top = (100 + top free space) x (Max / 100), Bottom = (100 - low free space) x (Min / 100).
    static double top(double max, double topFreeSpace) { return (topFreeSpace + 100) * (max / 100); }
    static double bottom(double min, double lowFreeSpace) { return (100 - lowFreeSpace) * (min / 100); }

    double Top = 0;
    double Bottom = 0;
    double H = 0; // scale height, Top - Bottom
    static ChartScaling fromExtremes(double max, double min, double topFreeSpace, double lowFreeSpace);
    // Top lies on the top edge (y = 0), Bottom on the bottom edge (y = H).
    double y(double v) const { return H - (v - Bottom); }
};

// A series argument of the painter: a series indexed by period, or one plain value (level lines).
struct SeriesOrLevel {
    std::span<const double> series;
    double level = 0;
    SeriesOrLevel() = default;
    SeriesOrLevel(std::span<const double> s) : series(s) {}    // NOLINT(google-explicit-constructor)
    SeriesOrLevel(const std::vector<double>& s) : series(s) {} // NOLINT(google-explicit-constructor)
    SeriesOrLevel(double v) : level(v) {}                      // NOLINT(google-explicit-constructor)
};

// The painter's arguments, in their order. Series mode: for every J from RefDrawFrom to RefDrawTo
// in steps of RefDrawStep one line (or box outline) from
// (RefFirstXOffset + RefXMultiplier x J, RefFirstSeries(J + RefFirstOffset)) to
// (RefSecondXOffset + RefXMultiplier x J, RefSecondSeries(J + RefSecondOffset)). Level-line mode:
// one line from (RefFirstXOffset + RefXMultiplier x RefDrawFrom, RefFirstSeries level) to
// (RefSecondXOffset + RefXMultiplier x RefDrawTo, RefSecondSeries level).
struct PaintMultiLineArgs {
    PictureBox* RefScreen = nullptr;
    double RefScaleWidth = 0;
    std::span<const double> RefScaleArray;
    double RefTopEdgeFreeSpace = 0;
    double RefLowEdgeFreeSpace = 0;
    double RefScaleFrom = 0;
    double RefScaleTo = 0;
    int RefAutoScaleOnOff = -1; // -1: extremes of RefScaleArray; anything else leaves them 0
    double RefDrawFrom = 0;
    double RefDrawTo = 0;
    double RefDrawStep = 1;
    SeriesOrLevel RefFirstSeries;
    SeriesOrLevel RefSecondSeries;
    int RefColorNumber = 0;
    int RefCompareColorOnOff = 0; // -1: 10, or 12 where CompareSeriesA > CompareSeriesB
    std::span<const double> RefCompareSeriesA;
    std::span<const double> RefCompareSeriesB;
    double RefFirstOffset = 0;
    double RefSecondOffset = 0;
    double RefFirstXOffset = 0;
    double RefSecondXOffset = 0;
    int RefXMultiplier = 1;
    int RefBoxOnOff = 0;       // 0 line, -1 box outline, other: nothing
    int RefLevelLineOnOff = 0; // 0 series mode, -1 level-line mode, other: nothing
};

// A painter call on ScreenMain in the scale of the closes over periods 1 to PeriodenCounter, with the
// window's free space above and below; the caller adds what is drawn.
PaintMultiLineArgs closesScaleArgs(QuintaroAnalysis& mf, double scaleWidth);

// The periods 1 to N the price arrays hold: PeriodenCounter kept inside the closes, 0 when none.
int periodsHeld(const QuintaroAnalysis& mf);

struct PaintMultiLineResult {
    bool ok = true;         // false: a drawing error was logged
    int RefColorNumber = 0; // the colour of the last period (compare mode sets 10 or 12)
};

// The whole periods a counted loop from `from` to `to` visits, kept to 0..size - 1 (first > last
// when there are none).
struct PeriodRange {
    int64_t first = 1;
    int64_t last = 0;
};
PeriodRange periodRange(double from, double to, size_t size);

// Sets the screen's scale height and width, then draws. The first error (a scale height or width
// of 0, a step that rounds to 0, an index outside a series, a colour outside 0..15) ends the
// drawing of this call: the line "Error in Sub 'PaintMultiLine' with File : " and
// CurrentPriceFilePath is appended to ErrorFileName, a beep sounds, and the caller goes on.
// With `shared` given, the scale is taken from it where it holds the one this call would search.
PaintMultiLineResult PaintMultiLine(QuintaroAnalysis& mf, const PaintMultiLineArgs& a,
                                    SharedPaintScale* shared = nullptr);

// The scale of a painter call without drawing: false when the scale series range reaches outside
// the series (an error of the call).
bool paintScale(const PaintMultiLineArgs& a, ChartScaling& scale);

// The scale of painter calls that one drawing makes one after another over one scale series: the
// first call searches it, the calls after it take what that search found, as long as their scale
// arguments (the series' place and length, the range, the automatic switch, the free spaces) are
// those of the search to the bit; a call with other ones searches anew. Only for calls between which
// nothing writes to the scale series, as the scope that holds this shows: a call that fails (and may
// show a text, which lets events through) forgets the scale.
class SharedPaintScale {
public:
    // paintScale(a, scale), searched or taken.
    bool find(const PaintMultiLineArgs& a, ChartScaling& scale);
    // The next call searches.
    void forget() { held_ = false; }
    // Whether painter calls take their scale from a shared one at all (on by default); switched off,
    // every call searches its own, as a call without one does. Tests switch it off to see that give
    // the same pictures, texts and errors. Returns the previous setting.
    static bool allowSharing(bool allowed);

private:
    bool sameArguments(const PaintMultiLineArgs& a) const;
    bool held_ = false;
    bool valid_ = false;
    ChartScaling scale_;
    const double* data_ = nullptr;
    std::size_t size_ = 0;
    uint64_t from_ = 0, to_ = 0, top_ = 0, low_ = 0;
    int autoScale_ = 0;
};

// The painter's error report, for drawings that share its rules.
void reportPaintMultiLineError(QuintaroAnalysis& mf);
// A drawing error of another chart procedure, reported the painter's way: the line
// "Error in Sub '<procedure>' with File : " and CurrentPriceFilePath in ErrorFileName, and a beep.
void reportChartError(QuintaroAnalysis& mf, const QString& procedure);

// Value labels down the right edge in QBColor 3, one per text row, from the bottom to the top of
// the price scale of `RefScaleSeries` over periods 1 to PeriodenCounter; nothing when
// RefScaleOnOff is 0. The second argument is not read.
void PrintYPriceScale(QuintaroAnalysis& mf, PictureBox& RefScreen, double unused, int RefScaleOnOff,
                      std::span<const double> RefScaleSeries, const QString& RefScaleFormat);

// ZeichnungsAbstand from the style switches: 1, 5 with candle sticks, 4 with the polygon style
// (tested last, so it wins).
void ZeichnungsAbstandEinstellen(QuintaroAnalysis& mf);

// A line from (x1, 100 - p1) to (x2, 100 - p2) on a screen of the given scale: y as a percentage
// counted from the bottom of a scale 100 high.
void PaintPercentFrameLine(PictureBox& screen, double scaleHeight, double scaleWidth, double x1, double p1,
                           double x2, double p2, int colorNumber);
