#include "analysis/evaluation/position_status.h"
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

using mainframe::SignalArray;
using mainframe::SignalArrays;

namespace {

// The long status of days 1..n as a string: H held, - flat.
std::string longStatus(const SignalArrays& a, int n) {
    std::string s;
    for (int d = 1; d <= n; ++d)
        s += a.LongPositionStatus.holds(d, u"HoldLongPosition") ? 'H'
             : a.LongPositionStatus.holds(d, u"NoLongPosition") ? '-'
                                                                : '?';
    return s;
}

struct StatusCase {
    const char* name;
    std::vector<int> opens, closes;
    const char* expected; // days 1..12
};

TEST(PositionStatus, LongSideFromExecutionMarks) {
    const StatusCase cases[] = {
        {"no marks", {}, {}, "------------"},
        {"open 5 close 9", {5}, {9}, "----HHHHH---"},
        {"open and close on one day", {5}, {5}, "----H-------"},
        {"second open before the close changes nothing", {3, 5}, {7}, "--HHHHH-----"},
        {"close while flat changes nothing", {6}, {2, 8}, "-----HHH----"},
        {"open to the last day", {10}, {}, "---------HHH"},
        {"reopen the day after a close", {2, 5}, {4}, "-HHHHHHHHHHH"},
    };
    for (const StatusCase& c : cases) {
        auto a = std::make_unique<SignalArrays>();
        for (int d : c.opens)
            a->OpenLongBuyExecute.set(d);
        for (int d : c.closes)
            a->CloseLongSellExecute.set(d);
        evaluation::PositionStatusCalculation(*a, 12);
        EXPECT_EQ(longStatus(*a, 12), c.expected) << c.name;
        // Without short marks the short side is flat throughout.
        for (int d = 1; d <= 12; ++d)
            EXPECT_TRUE(a->ShortPositionStatus.holds(d, u"NoShortPosition")) << c.name << " day " << d;
    }
}

TEST(PositionStatus, ShortSideIsIndependent) {
    auto a = std::make_unique<SignalArrays>();
    a->OpenShortSellExecute.set(2);
    a->CloseShortBuyExecute.set(3);
    a->OpenLongBuyExecute.set(3);
    evaluation::PositionStatusCalculation(*a, 5);
    EXPECT_EQ(longStatus(*a, 5), "--HHH");
    EXPECT_TRUE(a->ShortPositionStatus.holds(2, u"HoldShortPosition"));
    EXPECT_TRUE(a->ShortPositionStatus.holds(3, u"HoldShortPosition"));
    EXPECT_TRUE(a->ShortPositionStatus.holds(4, u"NoShortPosition"));
}

TEST(PositionStatus, StretchesBetweenMarksGiveThePlainDayLoopsStatus) {
    std::mt19937 rng(9);
    for (const int per1000 : {0, 3, 50, 500}) {
        auto a = std::make_unique<SignalArrays>();
        std::uniform_int_distribution<int> draw(0, 999);
        for (int d = 0; d < mainframe::kSignalArraySize; ++d) {
            if (draw(rng) < per1000) a->OpenLongBuyExecute.set(d);
            if (draw(rng) < per1000) a->CloseLongSellExecute.set(d);
            // The second code is no mark of a position.
            if (draw(rng) < per1000) a->OpenShortSellExecute.set(d, SignalArray::Second);
            if (draw(rng) < per1000) a->OpenShortSellExecute.set(d);
            if (draw(rng) < per1000) a->CloseShortBuyExecute.set(d);
        }
        // Ranges that end inside a block of 64 days, at its end, one past it, and at the arrays' end.
        for (const double days : {25000.0, 777.0, 1.0, 63.0, 64.0, 65.0, 129.0, 25099.0}) {
            a->LongPositionStatus.clear();
            a->ShortPositionStatus.clear();
            evaluation::PositionStatusCalculation(*a, days);
            const auto plain = [&](const SignalArray& open, const SignalArray& close,
                                   const SignalArray& status) {
                bool holding = false;
                for (int day = 1; day <= static_cast<int>(days); ++day) {
                    if (holding || open.code(day) == SignalArray::First) holding = true;
                    const SignalArray::Code want = holding ? SignalArray::First : SignalArray::Second;
                    if (status.code(day) != want) return day;
                    if (holding && close.code(day) == SignalArray::First) holding = false;
                }
                return status.isEmpty(0) && status.isEmpty(static_cast<int>(days) + 1) ? 0 : -1;
            };
            EXPECT_EQ(plain(a->OpenLongBuyExecute, a->CloseLongSellExecute, a->LongPositionStatus), 0)
                << per1000 << " " << days;
            EXPECT_EQ(plain(a->OpenShortSellExecute, a->CloseShortBuyExecute, a->ShortPositionStatus), 0)
                << per1000 << " " << days;
        }
    }
}

// The last block of a range that ends inside a block of 64 days is written as a whole block: the
// days after the range must keep the codes an earlier, longer run left there, and the range's days
// must take the plain day loop's.
TEST(PositionStatus, DaysAfterARangeEndingInsideABlockKeepTheirCodes) {
    auto a = std::make_unique<SignalArrays>();
    for (int d = 3; d < 2000; d += 11)
        a->OpenLongBuyExecute.set(d);
    for (int d = 9; d < 2000; d += 13)
        a->CloseLongSellExecute.set(d);
    for (const double days : {1.0, 2.0, 63.0, 64.0, 65.0, 128.0, 300.0, 777.0, 1999.0}) {
        SignalArray& status = a->LongPositionStatus;
        status.clear();
        // The earlier run: no position on the days after the range, the empty code on day 0.
        evaluation::PositionStatusCalculation(*a, 2100);
        for (int d = static_cast<int>(days) + 1; d <= 2100; d += 2)
            status.set(d, SignalArray::Second);
        for (int d = static_cast<int>(days) + 2; d <= 2100; d += 2)
            status.set(d, SignalArray::First);
        std::vector<uint8_t> before(status.data(), status.data() + status.size());
        evaluation::PositionStatusCalculation(*a, days);
        bool holding = false;
        for (int day = 1; day <= static_cast<int>(days); ++day) {
            if (holding || a->OpenLongBuyExecute.code(day) == SignalArray::First) holding = true;
            before[static_cast<size_t>(day)] = holding ? SignalArray::First : SignalArray::Second;
            if (holding && a->CloseLongSellExecute.code(day) == SignalArray::First) holding = false;
        }
        EXPECT_EQ(std::memcmp(before.data(), status.data(), before.size()), 0) << days;
    }
}

TEST(PositionStatus, DaysOutsideTheRangeKeepTheirText) {
    auto a = std::make_unique<SignalArrays>();
    a->OpenLongBuyExecute.set(1);
    evaluation::PositionStatusCalculation(*a, 4);
    EXPECT_TRUE(a->LongPositionStatus.isEmpty(0));
    EXPECT_TRUE(a->LongPositionStatus.isEmpty(5));
    EXPECT_TRUE(a->ShortPositionStatus.isEmpty(5));
    // A count beyond the arrays is cut at their end.
    evaluation::PositionStatusCalculation(*a, 1e9);
    EXPECT_TRUE(a->LongPositionStatus.holds(mainframe::kSignalArraySize - 1, u"HoldLongPosition"));
}

} // namespace
