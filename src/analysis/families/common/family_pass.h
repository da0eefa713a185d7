#pragma once
// Series that a family's chart indicator and its trading systems compute alike.
//
// A family's run (its row of the main control) runs its chart indicator and then its systems, each
// system after the evaluation of the one before, and several of them compute the same series from the
// same prices and settings. Within one pass of the family (its whole run, or its systems alone)
// the prices and the days loaded stay as they are, so such a series is made once, by the first
// that needs it, and taken by the others that ask with the same parameters. Outside a pass, or with
// other parameters, each computes its own.
#include "analysis/run/quintaro_analysis.h"
#include <cstdint>

namespace families {

// Opens a pass of a family for its lifetime; a pass opened inside another belongs to it.
class FamilyPass {
public:
    explicit FamilyPass(QuintaroAnalysis& mf) : state_(mf.workspace().part<State>()) {
        if (state_.depth++ == 0) state_.current = ++state_.last;
    }
    ~FamilyPass() {
        if (--state_.depth == 0) state_.current = 0;
    }
    FamilyPass(const FamilyPass&) = delete;
    FamilyPass& operator=(const FamilyPass&) = delete;

    // The pass open now; 0 when none is.
    static uint64_t current(QuintaroAnalysis& mf) { return mf.workspace().part<State>().current; }

private:
    struct State {
        uint64_t current = 0;
        uint64_t last = 0;
        int depth = 0;
    };
    State& state_;
};

// Where a shared series stands: the pass, the loaded days and the parameters (a Key with ==) it was
// made with.
template <class Key> class PassShared {
public:
    // Whether the series was made in the pass open now, over the days loaded now, with `key`.
    bool holds(QuintaroAnalysis& mf, const Key& key) const {
        const uint64_t pass = FamilyPass::current(mf);
        return pass != 0 && pass_ == pass && periods_ == mf.PeriodenCounter && key_ == key;
    }
    // The series has just been made with `key` (kept only inside a pass).
    void made(QuintaroAnalysis& mf, const Key& key) {
        pass_ = FamilyPass::current(mf);
        periods_ = mf.PeriodenCounter;
        key_ = key;
    }
    // The series is being written anew: nobody takes it until it is made again.
    void forget() { pass_ = 0; }

private:
    uint64_t pass_ = 0;
    double periods_ = 0;
    Key key_{};
};

} // namespace families
