// The converter's input filters, which may reject a whole file, and the detection and adjustment
// of a 1:2 price split.
#include "common/launcher_services.h"
#include "tools/converter/converter_records.h"
#include <cmath>

namespace {
// Status reports are optional: with an empty callback every message becomes a no-op, and the
// filters still return their verdicts.
void say(const ConverterStatus& status, const QString& text) {
    if (status) status(text);
}
} // namespace

// Returns true to skip the file. With the switch at 0 it never skips. An empty store is skipped
// whatever MinPeriodenCounter holds, so a counter of 0 still rejects a file with no records.
bool minimumPeriodsFilter(const ConverterRecordStore& store, const ConverterSettings& s,
                          const ConverterStatus& st) {
    if (s.MinPeriodenCounterInputScreenerOnOff == 0) return false;
    say(st, QStringLiteral("Minimum Perioden Counter Filter"));
    const int n = store.count();
    if (n == 0 || n < s.MinPeriodenCounter) {
        say(st, QStringLiteral("Ticker Skiped, Because Minimum Perioden Counter Filter Effective"));
        return true;
    }
    return false;
}

// This filter has no master switch. A zero close anywhere rejects the file. After that, only the
// last close is checked, against the minimum first and then the maximum. The comparisons are
// strict, so a price equal to either bound passes.
bool junkPriceFilter(const ConverterRecordStore& store, const ConverterSettings& s,
                     const ConverterStatus& st) {
    say(st, QStringLiteral("Junk Price Input Filter Progress Start ..."));
    for (const ConverterRecord& r : store.records) {
        if (r.close == 0) {
            say(st, QStringLiteral("Some Close Price(s) Containing The Value '0', File Is Skipped"));
            return true;
        }
    }
    bool skip = false;
    if (store.count() > 0) {
        const double last = store.records.back().close;
        if (s.JunkMinPriceInputFilterOnOff == 1 && last < s.JunkMinPriceInputFilterValue)
            skip = true;
        else if (s.JunkMaxPriceInputFilterOnOff == 1 && last > s.JunkMaxPriceInputFilterValue)
            skip = true;
    }
    say(st, QStringLiteral("Junk Price Input Filter Progress, Completed"));
    return skip;
}

bool volumeCheckerFilter(const ConverterRecordStore& store, const ConverterSettings& s,
                         const ConverterStatus& st) {
    if (s.ALPDVolumeFilterOnOff == 0) return false;
    say(st, QStringLiteral("Skiped, Because Volume Checker Filter Effective"));
    const double n = store.count();
    // The span is a percentage of the record count. For example, 200 records with a cover of 10
    // give a span of 20 and a start of 180.
    const double span = n / 100 * s.ActionVolumeTimePeriodeCover;
    // No average can be taken over no records: a file the check cannot judge is not passed.
    if (!(span > 0)) {
        say(st, QStringLiteral(
                    "Volume Checker Filter: No Volume Time Span (Cover Must Be Above 0), File Skiped"));
        return true;
    }
    // Positions before the first day add nothing: the walk starts at the step nearest before it, so
    // that a span far beyond the records costs no more steps than the records.
    double start = n - span;
    if (start < 0) start += std::floor(-start);
    double sum = 0;
    for (double k = start; k <= n; k += 1) {
        // The 1-based position comes from rounding k half to even. Positions outside 1 to count
        // add nothing to the sum. In the example, the walk sums positions 180 through 200 and
        // divides by 20.
        const auto position = vb::toWhole(vb::roundHalfEven(k));
        if (position < 1 || position > store.count()) continue;
        sum += vb::roundHalfEven(store.records[static_cast<size_t>(position - 1)].volume);
    }
    const double averageVolume = sum / span;
    const double lastClose = store.records.back().close;
    if (lastClose == 0) return true; // a zero close never reaches here past the junk filter
    // The block value in points becomes a share count at the last close, which is then held
    // against a percentage of the average volume. For example, a block of 10000 at a close of 50
    // is 200 shares. An average of 5000 at 2 percent gives a limit of 100, so the file is skipped.
    const double shares = s.ALPDTransactionBlockInPointsFilterValue / lastClose;
    const double limit = averageVolume / 100 * s.ALPDTBIPMustBeLessThanXProFromAvrgVolume;
    say(st, QStringLiteral("Volume Checker Main Control - Finish"));
    return shares > limit;
}

// Only the whole-day part of both date values is compared, so a time-of-day fraction makes no
// difference. An empty store never matches and is skipped.
bool todayDateValidationFilter(const ConverterRecordStore& store, const ConverterSettings& s,
                               const ConverterStatus& st) {
    if (s.TodayDateValidationOnOff == 0) return false;
    say(st, QStringLiteral("Today Date Validation Filter"));
    const bool same = store.count() > 0 &&
                      std::floor(store.records.back().dateValue) == std::floor(s.TodayDateValidationValue);
    if (same) return false;
    say(st, QStringLiteral("Skiped, Because Today Date Validation Filter Effective"));
    return true;
}

// The || chain stops at the first filter that rejects the file, so later filters neither run nor
// report. This order also means the volume filter only runs once the junk filter has found no zero
// close.
bool applyInputFilters(const ConverterRecordStore& store, const ConverterSettings& settings,
                       const ConverterStatus& status) {
    say(status, QStringLiteral("Filter Data"));
    return minimumPeriodsFilter(store, settings, status) || junkPriceFilter(store, settings, status) ||
           volumeCheckerFilter(store, settings, status) || todayDateValidationFilter(store, settings, status);
}

// i is the 1-based position of the later day of each adjacent pair. The change is the drop
// measured as a percent of the new close. A halving, such as 100 falling to 50, gives 50 / 0.5 =
// 100. Only the first pair strictly between 90 and 110 is reported, always with ratio 2.
SplitResult detectSplit(const ConverterRecordStore& store) {
    for (int i = 2; i <= store.count(); ++i) {
        const double before = store.records[static_cast<size_t>(i - 2)].close;
        const double now = store.records[static_cast<size_t>(i - 1)].close;
        if (now == 0) continue;
        const double change = (before - now) / (now / 100);
        if (change > 90 && change < 110) return {i, 2};
    }
    return {};
}

// Only records before the split position are adjusted; the split day and later days keep their
// values. For example, position 5 at ratio 2 halves the prices of records 1 to 4 and doubles their
// volume.
void adjustForSplit(ConverterRecordStore& store, const SplitResult& split) {
    if (split.position == 0 || split.ratio == 0) return;
    for (int k = 1; k < split.position && k <= store.count(); ++k) {
        ConverterRecord& r = store.records[static_cast<size_t>(k - 1)];
        r.open /= split.ratio;
        r.high /= split.ratio;
        r.low /= split.ratio;
        r.close /= split.ratio;
        r.volume *= split.ratio;
    }
}

// The text names ratio 1:2 outright, which matches the only ratio detectSplit returns. The lines
// are joined with CR LF.
QString splitFoundText(const QString& name, int position) {
    return QStringLiteral("Split Found for ") + name + QStringLiteral("\r\nSplit Ratio 1:2\r\n") +
           QStringLiteral("Split Position in Data x Axis : ") + vb::str(position);
}

SplitResult splitDetection(ConverterRecordStore& store, const ConverterSettings& settings,
                           const QString& name, const ConverterStatus& status) {
    // With detection switched off, the store is left untouched and a default result is returned.
    if (settings.SplitDedectionConverterVSCOnOff == 0) return {};
    const SplitResult split = detectSplit(store);
    if (split.position != 0) {
        say(status, splitFoundText(name, split.position));
        launcherServices().beepIfOn();
    }
    // This call runs even when nothing was found; adjustForSplit returns at once for a zero
    // position or ratio.
    adjustForSplit(store, split);
    return split;
}
