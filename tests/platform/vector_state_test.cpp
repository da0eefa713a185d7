#include "platform/picture_box.h"
#include "platform/vector_state.h"
#include "wide_registers.h"
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace {

class VectorState : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::upperVectorStateKnown()) GTEST_SKIP() << "the processor does not tell the state";
    }
};

TEST_F(VectorState, ClearingMarksTheUpperHalvesUnused) {
    test_support::leaveUpperVectorStateInUse();
    EXPECT_TRUE(platform::upperVectorStateInUse());
    platform::clearUpperVectorState();
    EXPECT_FALSE(platform::upperVectorStateInUse());
}

// The picture box's steps that call the library's text measuring and image fill leave the state
// clear, whatever the library leaves.
TEST_F(VectorState, PictureBoxMeasuringAndClearingLeaveTheStateClear) {
    PictureBox box(200, 100);
    box.setScale(0, 0, 2000, 1000);
    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"textWidth", [&] { (void)box.textWidth(QStringLiteral("123.45")); }},
        {"cls after a line",
         [&] {
             box.line(0, 0, 2000, 1000, 12);
             (void)box.image();
             box.cls();
         }},
    };
    for (const auto& s : steps) {
        test_support::leaveUpperVectorStateInUse();
        s.step();
        EXPECT_FALSE(platform::upperVectorStateInUse()) << s.name;
    }
}

} // namespace
