/*
 * Holds one generated price series in parallel per-day arrays, with the code that produces, draws
 * and exports it. Produce walks day by day from a start price: each open comes from the previous
 * close, and high, low and close come from that open through random percentage moves. Production
 * can end early when a price reaches a floor. The arrays hold kMaxDays + 1 entries and are used
 * from index 1, and RandomPeriodenCounter counts the stored days. The draw and export methods read
 * days from 1 up to that counter or up to a count the caller gives.
 */
#include "tools/data_generator/random_price_data.h"
#include "platform/picture_box.h"
#include "platform/random_sequence.h"
#include "platform/system.h"
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
double round2(double x) {
    return vb::roundHalfEven(x, 2);
}
double round0(double x) {
    return vb::roundHalfEven(x, 0);
}

// The series painter of this window: days are counted in 16 bits.
constexpr int kDrawCounterMax = 32767;

struct ScaleRange {
    double top;
    double bottom;
};

// Returns a scale for days firstDay to lastDay of a, widened by topFree and bottomFree percent.
// For example, values 80 to 120 with 5 and 5 give 126 and 76. Days outside the array are skipped;
// if none remain, the sentinels stay and the top comes out below the bottom.
ScaleRange scaleOf(const std::vector<double>& a, int firstDay, int lastDay, double topFree,
                   double bottomFree) {
    double highest = -999999999;
    double lowest = 999999999;
    for (int d = std::max(firstDay, 0); d <= lastDay && d < static_cast<int>(a.size()); ++d) {
        if (a[d] > highest) highest = a[d];
        if (a[d] < lowest) lowest = a[d];
    }
    return {(100 + topFree) * highest / 100, (100 - bottomFree) * lowest / 100};
}
} // namespace

// Index 0 is never written by Produce, so day i sits at index i.
RandomPriceData::RandomPriceData()
    : RandomDatumK(kMaxDays + 1), RandomOpenK(kMaxDays + 1), RandomHighK(kMaxDays + 1),
      RandomLowK(kMaxDays + 1), RandomCloseK(kMaxDays + 1), RandomVolumeK(kMaxDays + 1) {}

void RandomPriceData::clear() {
    std::fill(RandomDatumK.begin(), RandomDatumK.end(), QString());
    for (auto* a : {&RandomOpenK, &RandomHighK, &RandomLowK, &RandomCloseK, &RandomVolumeK})
        std::fill(a->begin(), a->end(), 0.0);
    RandomPeriodenCounter = 0;
}

// Gives done / (total - 1) as a rounded, clamped percentage. For example, with total 225, day 113
// gives 50.4, shown as 50, and day 225 gives 100.4, clamped to 100. A total of 1 or less reports
// 100 straight away.
int RandomPriceData::progressPercent(double done, double total) {
    if (total <= 1) return 100;
    return static_cast<int>(std::clamp(round0(done / (total - 1) * 100), 0.0, 100.0));
}

bool RandomPriceData::Produce(const RandomDataInputs& in, const std::function<void(int)>& progress) {
    const double n = in.TotalDataPeriodesToProduce;
    // A refused count, including NaN, returns false and leaves the old series untouched, since
    // clear() comes after this test.
    if (!(n <= kMaxDays)) return false;
    const double g = in.MaximumProcentChangeGapFromLastCloseKtoOpenK;
    const double h = in.MaximumProcentChangeFromOpenKToHighK;
    const double w = in.MaximumProcentChangeFromOpenKToLowK;
    const double c = in.MaximumProcentChangeFromOpenKToCloseK;
    const double vl = in.LowerVolumeBoundry;
    const double vu = in.UpperVolumeBoundry;
    const double d0 = std::floor(in.StartDatumK);

    double prev = in.StartOpenKPrice;
    clear();
    // The loop compares against a double: a count of 2.5 gives two days, and zero or a negative
    // count gives none, leaving an empty series.
    for (int i = 1; i <= n; ++i) {
        const double r1 = platform::rnd();
        const double r2 = platform::rnd();
        const double r3 = platform::rnd();
        const double r4 = platform::rnd();
        const double r5 = platform::rnd();
        // gap spans -g to g as r1 goes from 0 to 1. For example, g = 2 and r1 = 0.75 give gap 1,
        // so a previous close of 100 opens at 101. abs() keeps a positive gap a rise even for
        // negative prices.
        const double gap = round2(2 * g * r1 - g);
        const double open = round2(prev + std::abs(prev) / 100 * gap);
        // With non-negative limits, up runs from 0 to h and down from -w to 0, so high starts at
        // or above open and low at or below it.
        const double up = round2(h * r2);
        double high = round2(open + std::abs(open) / 100 * up);
        const double down = round2(w * r3 - w);
        double low = round2(open + std::abs(open) / 100 * down);
        const double move = round2(2 * c * r4 - c);
        const double close = round2(open + std::abs(open) / 100 * move);
        const double volume = round0(vl + (vu - vl) * r5);
        // The floor test comes before storing, so the failing day is neither stored nor counted.
        // The loop still ends by returning true, and a stopped run looks like a shorter series.
        if (in.StopProcessIfNegativeNumberOccurs == 1) {
            const double floor = in.LowestPriceValueinRandomData;
            if (!(open > floor) || !(high > floor) || !(low > floor) || !(close > floor)) break;
        }
        // Close can move up to c percent, beyond the high or low drawn, so high and low are
        // widened to take it in.
        if (close >= high) high = close;
        if (close <= low) low = close;
        // Day i is dated d0 + i, so the first stored day is the day after the start date.
        RandomDatumK[i] = vb::formatDate(d0 + i, QStringLiteral("yyyymmdd"));
        RandomOpenK[i] = open;
        RandomHighK[i] = high;
        RandomLowK[i] = low;
        RandomCloseK[i] = close;
        RandomVolumeK[i] = volume;
        prev = close;
        if (progress) progress(progressPercent(i, n));
        RandomPeriodenCounter += 1;
    }
    return true;
}

bool RandomPriceData::DrawPriceScreen(PictureBox& screen, double requestedDays) const {
    const int last = static_cast<int>(RandomPeriodenCounter);
    const int searched = static_cast<int>(std::min<double>(requestedDays, kMaxDays));
    // The scale covers closes over the requested count, capped at kMaxDays, with 5 percent free
    // above and below.
    const ScaleRange r = scaleOf(RandomCloseK, 1, searched, 5, 5);
    const double height = r.top - r.bottom;
    // The x range is the requested days plus 20 percent; for example, 225 days give 270 units.
    if (!screen.setScale(0, 0, requestedDays + requestedDays / 100 * 20, height) || last > kDrawCounterMax) {
        platform::beep();
        return false;
    }
    for (int day = 2; day <= last; ++day) {
        // The y values are flipped as height minus the offset from the bottom, so a higher close
        // gets a smaller y.
        const double y1 = height - (RandomCloseK[day - 1] - r.bottom);
        const double y2 = height - (RandomCloseK[day] - r.bottom);
        screen.line(day - 1, y1, day, y2, RandomCloseK[day - 1] > RandomCloseK[day] ? 12 : 10);
    }
    return true;
}

bool RandomPriceData::DrawVolumeScreen(PictureBox& screen) const {
    const int last = static_cast<int>(RandomPeriodenCounter);
    const ScaleRange r = scaleOf(RandomVolumeK, 1, last, 0, 0);
    const double height = r.top - r.bottom;
    if (!screen.setScale(0, 0, 1.2 * RandomPeriodenCounter, height) || last > kDrawCounterMax) {
        platform::beep();
        return false;
    }
    for (int day = 2; day <= last; ++day)
        screen.line(day, height - (0 - r.bottom), day, height - (RandomVolumeK[day] - r.bottom), 14);
    return true;
}

QStringList RandomPriceData::ExportLines(int first, int last, const QString& delimiter) const {
    QStringList lines;
    // first is raised to 1 and last is capped at kMaxDays, so day 0 never goes out; if first ends
    // above last the list is empty.
    first = std::max(first, 1);
    last = std::min(last, kMaxDays);
    for (int x = first; x <= last; ++x) {
        // Each line holds RSD, D, the yyyymmdd date, open, high, low, close, volume and a final 0.
        lines << QStringList{QStringLiteral("RSD"),    QStringLiteral("D"),       RandomDatumK[x],
                             vb::str(RandomOpenK[x]),  vb::str(RandomHighK[x]),   vb::str(RandomLowK[x]),
                             vb::str(RandomCloseK[x]), vb::str(RandomVolumeK[x]), QStringLiteral("0")}
                     .join(delimiter);
    }
    return lines;
}
