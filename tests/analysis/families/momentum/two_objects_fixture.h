#pragma once
// Two headless analysis objects with different price files, for the check that a family's series
// and what it carries from run to run belong to the object that computed them.
#include "../trend/family_fixture.h"
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TwoAnalysisObjects : public FamilyTest {
protected:
    using Series = std::vector<std::vector<double>>;
    struct Case {
        const char* name;
        // Switches the family on and runs its step.
        std::function<void(QuintaroAnalysis&)> run;
        // Copies of the series the family shows to other parts of the program.
        std::function<Series(QuintaroAnalysis&)> shown;
    };

    // `days` bars that swing around a slow rise; `phase` makes another file of them.
    static void fill(QuintaroAnalysis& a, int days, double phase) {
        a.PeriodenCounter = days;
        for (int d = 1; d <= days; ++d) {
            const double c =
                100 + 7 * std::sin(d / 5.0 + phase) + 3 * std::sin(d / 1.7 + 2 * phase) + 0.04 * d;
            a.DatumK[d] = vb::dateSerial(2020, 1, d);
            a.OpenK[d] = c - 0.4 * std::sin(d * 2.1 + phase);
            a.HighK[d] = c + 1 + 0.6 * std::sin(d * 0.9);
            a.LowK[d] = c - 1 - 0.5 * std::cos(d * 1.3);
            a.CloseK[d] = c;
            a.VolumeK[d] = 1000 + (d * 37) % 97;
        }
    }
    static Series copied(std::initializer_list<std::span<const double>> shown) {
        Series out;
        for (std::span<const double> s : shown)
            out.emplace_back(s.begin(), s.end());
        return out;
    }

    // Runs the case on this test's object and on a second one, each with its own file, and again
    // on the first: each object's series stay what its own runs made of them.
    void check(const Case& c) {
        SCOPED_TRACE(c.name);
        fill(*mf, 300, 0);
        fill(*other, 220, 1.3);
        c.run(*mf);
        const Series mine = c.shown(*mf);
        c.run(*other);
        const Series theirs = c.shown(*other);
        ASSERT_FALSE(mine.empty());
        EXPECT_NE(mine, theirs); // two files, two sets of series: else the check below shows nothing
        EXPECT_EQ(c.shown(*mf), mine);
        c.run(*mf);
        EXPECT_EQ(c.shown(*other), theirs);
        EXPECT_EQ(c.shown(*mf), mine);
    }

    RecordingReporter otherReporter;
    std::unique_ptr<QuintaroAnalysis> other = headlessAnalysis(otherReporter);
};
