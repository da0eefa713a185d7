#pragma once
// Two analysis objects side by side: what a family's calculation on one object leaves in its series
// stays there, day for day, while the other object analyses other prices.
#include "../momentum/momentum_fixture.h"
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <span>
#include <vector>

struct SeriesCase {
    const char* name;
    // Switches the family on and runs it.
    std::function<void(QuintaroAnalysis&)> run;
    // The series the family shows of its last calculation.
    std::function<std::vector<std::span<const double>>(QuintaroAnalysis&)> shown;
};

inline void PrintTo(const SeriesCase& c, std::ostream* os) {
    *os << c.name;
}

// The test name of a case: its name without spaces and hyphens.
inline std::string seriesCaseName(const ::testing::TestParamInfo<SeriesCase>& info) {
    QString name = QString::fromLatin1(info.param.name);
    name.remove(' ').remove('-');
    return name.toStdString();
}

class SeriesPerAnalysis : public MomentumTest, public ::testing::WithParamInterface<SeriesCase> {
protected:
    using Series = std::vector<std::vector<double>>;

    static Series copied(const std::vector<std::span<const double>>& spans) {
        Series out;
        for (std::span<const double> s : spans)
            out.emplace_back(s.begin(), s.end());
        return out;
    }
    // The bars into `analysis`, every other day of its price series 0.
    static void load(QuintaroAnalysis& analysis, const std::vector<Bar>& bars) {
        for (std::vector<double>* v : {&analysis.OpenK, &analysis.HighK, &analysis.LowK, &analysis.CloseK})
            std::fill(v->begin(), v->end(), 0.0);
        analysis.PeriodenCounter = double(bars.size());
        for (size_t d = 1; d <= bars.size(); ++d) {
            analysis.DatumK[d] = vb::dateSerial(2020, 1, int(d));
            analysis.OpenK[d] = bars[d - 1].open;
            analysis.HighK[d] = bars[d - 1].high;
            analysis.LowK[d] = bars[d - 1].low;
            analysis.CloseK[d] = bars[d - 1].close;
            analysis.VolumeK[d] = 1000;
        }
    }
    // The case on the test's object, then on the other object with other prices: the first
    // object's series must be as they were.
    void expectSeriesKeptApart() {
        load(*mf, wavyBars(300));
        load(*other, liftedWavyBars(900)); // longer bars on another level with another swing
        GetParam().run(*mf);
        const Series first = copied(GetParam().shown(*mf));

        GetParam().run(*other);
        // The other prices give other values (else the check below would show nothing).
        EXPECT_NE(first, copied(GetParam().shown(*other)));
        const Series again = copied(GetParam().shown(*mf));
        ASSERT_EQ(first.size(), again.size());
        for (size_t k = 0; k < first.size(); ++k) {
            ASSERT_EQ(first[k].size(), again[k].size()) << "series " << k;
            for (size_t d = 0; d < first[k].size(); ++d)
                ASSERT_EQ(first[k][d], again[k][d]) << "series " << k << " day " << d;
        }
    }

    RecordingReporter otherReporter;
    std::unique_ptr<QuintaroAnalysis> other = headlessAnalysis(otherReporter);
};
