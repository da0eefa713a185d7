#pragma once
// A family run on a short file, then on a long one, then on the short one again must show the same
// screens, marks and series both times on the short file: whatever the long file left in the
// family's working series is gone where the short file's run reads it.
#include "analysis/evaluation/trading_system_table.h"
#include "momentum_fixture.h"
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <vector>

class ShortFileAfterLong : public MomentumTest {
public:
    struct Case {
        const char* name;
        // Switches the family's parts on (and any line the case wants drawn).
        std::function<void(QuintaroAnalysis&)> switchOn;
        std::function<void(QuintaroAnalysis&)> run;
        // The series the family shows to other parts of the program.
        std::function<std::vector<std::span<const double>>(QuintaroAnalysis&)> shown;
    };

protected:
    static constexpr int kShortDays = 300;
    static constexpr int kLongDays = 3000;

    // What a reader of the family can see after a run.
    struct Seen {
        std::vector<QImage> screens;
        std::vector<int> opens, exits;
        std::vector<std::vector<double>> series;
    };

    Seen runOn(const Case& c, const std::vector<Bar>& bars) {
        loadFile(bars);
        clearScreens();
        mf->signalArrays.OpenLongBuySignal.clear();
        mf->signalArrays.CloseLongSellSignal.clear();
        c.run(*mf);
        Seen seen;
        for (PictureBox* s : {&mf->ScreenMain, &mf->ScreenIndicator, &mf->ScreenIndicator2})
            seen.screens.push_back(s->image());
        seen.opens = opens();
        seen.exits = exits();
        if (c.shown)
            for (std::span<const double> s : c.shown(*mf))
                seen.series.emplace_back(s.begin(), s.end());
        return seen;
    }
    void check(const Case& c) {
        SCOPED_TRACE(c.name);
        mf->DrawStaticTradingSignalsOnOff = 0;
        c.switchOn(*mf);
        const std::vector<Bar> shortBars = wavyBars(kShortDays);
        const Seen first = runOn(c, shortBars);
        runOn(c, liftedWavyBars(kLongDays));
        const Seen again = runOn(c, shortBars);
        for (size_t s = 0; s < first.screens.size(); ++s)
            EXPECT_TRUE(first.screens[s] == again.screens[s]) << "screen " << s;
        EXPECT_EQ(first.opens, again.opens);
        EXPECT_EQ(first.exits, again.exits);
        ASSERT_EQ(first.series.size(), again.series.size());
        for (size_t k = 0; k < again.series.size(); ++k)
            for (size_t d = 0; d < again.series[k].size(); ++d)
                ASSERT_EQ(first.series[k][d], again.series[k][d]) << "series " << k << " day " << d;
    }
};

// Runs the row `name` of a systems table.
template <class Parameters>
std::function<void(QuintaroAnalysis&)> row(std::span<const evaluation::TradingSystem<Parameters>> table,
                                           const char* name) {
    return [table, name](QuintaroAnalysis& a) { runSystemNamed(a, table, name); };
}

// A case that switches nothing on.
inline const auto nothing = [](QuintaroAnalysis&) {};
