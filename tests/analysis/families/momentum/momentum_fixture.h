#pragma once
// The family fixture with whole bars, the marks of the long signal arrays, a wavy test series and
// a check on what a screen shows.
#include "../trend/family_fixture.h"
#include "analysis/control/go_control.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/run/quintaro_analysis.h"
#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <span>
#include <vector>

struct Bar {
    double open, high, low, close;
};

// Runs the row `name` of a family's systems table, dispatched or not.
template <class Parameters>
void runSystemNamed(QuintaroAnalysis& mf, std::span<const evaluation::TradingSystem<Parameters>> table,
                    const char* name) {
    const evaluation::TradingSystem<Parameters>* s = evaluation::findSystem(table, name);
    ASSERT_NE(s, nullptr) << name;
    evaluation::runSystem(mf, *s);
}

class MomentumTest : public FamilyTest {
protected:
    void setBars(const std::vector<Bar>& bars) {
        std::vector<double> closes;
        for (const Bar& b : bars)
            closes.push_back(b.close);
        setCloses(closes);
        for (size_t d = 1; d <= bars.size(); ++d) {
            mf->OpenK[d] = bars[d - 1].open;
            mf->HighK[d] = bars[d - 1].high;
            mf->LowK[d] = bars[d - 1].low;
        }
    }
    // Closes that swing around a slow rise, so that lines cross now and then.
    static std::vector<double> wavyCloses(int days, double phase = 0) {
        std::vector<double> c;
        for (int i = 1; i <= days; ++i)
            c.push_back(100 + 8 * std::sin(i / 5.0 + phase) + 3 * std::sin(i / 1.7) + 0.05 * i);
        return c;
    }
    // The wavy closes on a rise of `slope` a day.
    static std::vector<double> risingWavyCloses(int days, double slope) {
        std::vector<double> c = wavyCloses(days);
        for (size_t i = 0; i < c.size(); ++i)
            c[i] += slope * double(i);
        return c;
    }
    // Bars around the wavy closes with ranges that vary from day to day.
    static std::vector<Bar> wavyBars(int days) {
        std::vector<Bar> bars;
        const std::vector<double> c = wavyCloses(days);
        for (int i = 0; i < days; ++i) {
            const double up = 1 + 0.8 * std::sin(i * 0.9), down = 1 + 0.7 * std::cos(i * 1.3);
            bars.push_back({c[size_t(i)] - 0.3 * std::sin(i * 2.1), c[size_t(i)] + up, c[size_t(i)] - down,
                            c[size_t(i)]});
        }
        return bars;
    }
    // Wavy bars lifted by a slow swing, so that their level and swing differ everywhere from the
    // wavy bars' (a long file to run before a short one).
    static std::vector<Bar> liftedWavyBars(int days) {
        std::vector<Bar> bars = wavyBars(days);
        for (size_t i = 0; i < bars.size(); ++i) {
            const double lift = 40 + 20 * std::sin(double(i) / 37);
            bars[i] = {bars[i].open + lift, bars[i].high + lift, bars[i].low + lift, bars[i].close + lift};
        }
        return bars;
    }
    // Loads bars as a new file: it replaces the whole price history, as the loader's clearing does.
    void loadFile(const std::vector<Bar>& bars) {
        for (std::vector<double>* v : {&mf->OpenK, &mf->HighK, &mf->LowK, &mf->CloseK})
            std::fill(v->begin(), v->end(), 0.0);
        setBars(bars);
    }
    template <class Parameters>
    void runRow(std::span<const evaluation::TradingSystem<Parameters>> table, const char* name) {
        runSystemNamed(*mf, table, name);
    }
    std::vector<int> opens() const { return marked(mf->signalArrays.OpenLongBuySignal); }
    std::vector<int> exits() const { return marked(mf->signalArrays.CloseLongSellSignal); }
    static bool blank(const PictureBox& screen) {
        const QImage image = screen.image();
        const QRgb back = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != back) return false;
        return true;
    }
    // "GO ... for all" over the listed files with the pool log on and the signal markers off (they
    // would redraw the indicator screens): the pool's "<Ticker> <SystemName>" rows as each file's
    // run ends.
    QStringList goForAllPoolRows() {
        mf->WritePoolLogOnOff = 1;
        mf->DrawStaticTradingSignalsOnOff = 0;
        QStringList rows;
        reporter.onMessage = [&](const QString& text) {
            if (!text.startsWith("Main Control calculation, Completed.")) return;
            for (int r = 1; r < pool().rows(); ++r)
                rows << cell(pool(), r, "Ticker") + " " + cell(pool(), r, "SystemName");
        };
        mainframe::GoForAllMainControl(*mf);
        reporter.onMessage = nullptr;
        return rows;
    }
    void clearScreens() {
        for (PictureBox* s : {&mf->ScreenMain, &mf->ScreenIndicator, &mf->ScreenIndicator2})
            s->cls();
    }
};

// A reference walk with a position flag: entry while flat, exit while long, then the stops in order.
struct ReferenceMarks {
    std::vector<int> opens, exits;
};

// The positions of a long walk by a plain loop: entry while flat, then the exits while long, then
// the stops (gain > level for a profit stop, gain < level for a stop loss) in the listed order.
struct ReferenceStop {
    bool profit;
    double level;
};
template <class Entry, class Exit>
ReferenceMarks referenceWalk(const std::vector<double>& close, int first, int last, Entry entry, Exit exit,
                             std::vector<ReferenceStop> stops = {}) {
    ReferenceMarks out;
    bool isLong = false;
    double entryClose = 0;
    for (int x = first; x <= last; ++x) {
        if (!isLong && entry(x)) {
            out.opens.push_back(x);
            isLong = true;
            entryClose = close[size_t(x)];
        }
        if (isLong && exit(x)) {
            out.exits.push_back(x);
            isLong = false;
        }
        for (const ReferenceStop& s : stops) {
            if (!isLong) break;
            const double gain = (close[size_t(x)] - entryClose) / (entryClose / 100);
            if (s.profit ? gain > s.level : gain < s.level) {
                out.exits.push_back(x);
                isLong = false;
            }
        }
    }
    return out;
}

// The plain weighted average: newest day weight span, oldest 1, 0 before the span.
inline std::vector<double> referenceWma(const std::vector<double>& in, int n, int span) {
    std::vector<double> out(size_t(n) + 1, 0.0);
    for (int x = span; x <= n; ++x) {
        double num = 0, den = 0;
        for (int i = 0; i < span; ++i) {
            num += (span - i) * in[size_t(x - i)];
            den += span - i;
        }
        out[size_t(x)] = num / den;
    }
    return out;
}
// The special smoothing (1, 2, 2, 1) / 6 for days from..n, 0 elsewhere.
inline std::vector<double> referenceSmooth(const std::vector<double>& in, int from, int n) {
    std::vector<double> out(size_t(n) + 1, 0.0);
    for (int i = std::max(from, 3); i <= n; ++i) // no day before day 3 has three days before it
        out[size_t(i)] =
            (in[size_t(i)] + 2 * in[size_t(i - 1)] + 2 * in[size_t(i - 2)] + in[size_t(i - 3)]) / 6;
    return out;
}
