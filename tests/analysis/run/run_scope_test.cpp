#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The run observer belongs to its analysis object: another object's runs do not reach it, nested
// scopes tell it once, and a later object (even one made where the first one lay) starts without it.
TEST(RunObserver, BelongsToItsOwnAnalysisObject) {
    std::vector<bool> told;
    auto first = std::make_unique<QuintaroAnalysis>();
    QuintaroAnalysis other;
    mainframe::setRunObserver(*first, [&told](bool running) { told.push_back(running); });

    { const mainframe::RunScope running(other); }
    EXPECT_TRUE(told.empty());

    {
        const mainframe::RunScope outer(*first);
        const mainframe::RunScope inner(*first);
    }
    EXPECT_EQ(told, std::vector<bool>({true, false}));

    mainframe::setRunObserver(*first, {});
    { const mainframe::RunScope running(*first); }
    EXPECT_EQ(told.size(), 2u);

    mainframe::setRunObserver(*first, [&told](bool running) { told.push_back(running); });
    first.reset();
    for (int i = 0; i < 4; ++i) {
        auto later = std::make_unique<QuintaroAnalysis>();
        const mainframe::RunScope running(*later);
    }
    EXPECT_EQ(told.size(), 2u);
}

} // namespace
