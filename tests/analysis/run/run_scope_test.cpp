#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "platform/files.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The files a run's result lines keep open stay open while the run goes on (nested scopes too) and
// are let go when it ends.
TEST(RunScope, ResultFilesKeptOpenAreLetGoWhenTheRunEnds) {
    QuintaroAnalysis analysis;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Result.csv"));
    platform::AppendedFiles& files = analysis.workspace().part<platform::AppendedFiles>();
    {
        const mainframe::RunScope outer(analysis);
        {
            const mainframe::RunScope inner(analysis);
            ASSERT_TRUE(files.appendLine(path, path, QStringLiteral("a")));
        }
        EXPECT_EQ(files.appendToKept(path, QStringLiteral("b")), std::optional<bool>(true));
    }
    EXPECT_EQ(files.appendToKept(path, QStringLiteral("c")), std::nullopt);
}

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

// An observer set while a run is in progress is told of that run at once and of its end, and of
// every later run, however its scopes nest; one replaced or removed during a run is told at once that
// it no longer watches it.
TEST(RunObserver, SetDuringARunIsToldOfItAndOfLaterRuns) {
    QuintaroAnalysis analysis;
    std::vector<bool> first;
    std::vector<bool> second;
    {
        const mainframe::RunScope outer(analysis);
        mainframe::setRunObserver(analysis, [&first](bool running) { first.push_back(running); });
        EXPECT_EQ(first, std::vector<bool>({true}));
        const mainframe::RunScope inner(analysis);
    }
    EXPECT_EQ(first, std::vector<bool>({true, false}));
    for (int run = 0; run < 2; ++run) {
        const mainframe::RunScope outer(analysis);
        const mainframe::RunScope inner(analysis);
    }
    EXPECT_EQ(first, std::vector<bool>({true, false, true, false, true, false}));
    {
        const mainframe::RunScope running(analysis);
        mainframe::setRunObserver(analysis, [&second](bool running) { second.push_back(running); });
    }
    EXPECT_EQ(first, std::vector<bool>({true, false, true, false, true, false, true, false}));
    EXPECT_EQ(second, std::vector<bool>({true, false}));
    {
        const mainframe::RunScope running(analysis);
        mainframe::setRunObserver(analysis, {});
        EXPECT_EQ(second, std::vector<bool>({true, false, true, false}));
    }
    { const mainframe::RunScope running(analysis); }
    EXPECT_EQ(second.size(), 4u);
    EXPECT_EQ(first.size(), 8u);
}

} // namespace
