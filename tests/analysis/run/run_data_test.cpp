/*
 * Checks the run data a freshly built frmZZMainframe holds and the SignalArray type that keeps
 * trading signals per day. Every price series is expected to hold 25001 entries. Each SignalArray
 * accepts only its own text, or for the two position arrays a second text, and stores a code per
 * day in 25100 slots, one more than enough to reach the day after the last price day. Writes
 * outside the slots are ignored, and clear and nextMarked are checked against a plain scan after
 * every kind of write.
 */
#include "analysis/window/frm_zz_mainframe.h"
#include "test_support.h"
#include <algorithm>
#include <random>
#include <vector>

using namespace mainframe;

TEST(PriceSets, EverySeriesHoldsDaysZeroTo25000) {
    TempProgramFolder folder;
    frmZZMainframe mf;
    for (const auto* series : {&mf.OpenK, &mf.HighK, &mf.LowK, &mf.CloseK, &mf.VolumeK, &mf.TypicalPriceK,
                               &mf.DatumK, &mf.BufferAllOpenK, &mf.BufferAllHighK, &mf.BufferAllLowK,
                               &mf.BufferAllCloseK, &mf.BufferAllVolumeK, &mf.BufferAllDatumK}) {
        EXPECT_EQ(series->size(), 25001u);
        // Only the largest value is checked, so this holds as long as no entry is above zero.
        EXPECT_EQ(*std::max_element(series->begin(), series->end()), 0.0);
    }
    EXPECT_EQ(mf.PeriodenCounter, 0);
    EXPECT_EQ(mf.BufferAllPeriodenCounter, 0);
}

TEST(SignalArrays, ElementsAreEmptyOrTheirArraysText) {
    SignalArrays s;
    struct Case {
        SignalArray* array;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {&s.OpenLongBuySignal, "OpenLongBuySignal", ""},
        {&s.CloseLongSellSignal, "CloseLongSellSignal", ""},
        {&s.OpenShortSellSignal, "OpenShortSellSignal", ""},
        {&s.CloseShortBuySignal, "CloseShortBuySignal", ""},
        {&s.OpenLongBuyExecute, "OpenLongBuyExecute", ""},
        {&s.CloseLongSellExecute, "CloseLongSellExecute", ""},
        {&s.OpenShortSellExecute, "OpenShortSellExecute", ""},
        {&s.CloseShortBuyExecute, "CloseShortBuyExecute", ""},
        {&s.LongPositionStatus, "HoldLongPosition", "NoLongPosition"},
        {&s.ShortPositionStatus, "HoldShortPosition", "NoShortPosition"},
    };
    for (const Case& c : cases) {
        SignalArray& a = *c.array;
        // 25100 slots is 99 more than the 25001 price days.
        EXPECT_EQ(a.size(), 25100) << c.first;
        EXPECT_EQ(a.text(10), "") << c.first;
        EXPECT_TRUE(a.holds(10, u""));
        EXPECT_TRUE(a.setText(10, QString(c.first)));
        EXPECT_EQ(a.text(10), c.first);
        EXPECT_TRUE(a.holds(10, QString(c.first)));
        EXPECT_FALSE(a.isEmpty(10));
        // Only the two position-status arrays have a second text; for the rest the empty string
        // skips this block.
        if (*c.second) {
            EXPECT_TRUE(a.setText(11, QString(c.second)));
            EXPECT_EQ(a.text(11), c.second);
            EXPECT_EQ(a.code(11), SignalArray::Second);
        }
        // A text that is not the array's own is refused and changes nothing.
        EXPECT_FALSE(a.setText(10, u"OpenLongBuySignalX"));
        // Matching is on the whole text and case sensitive, so a longer text or a lower-case one
        // is refused.
        EXPECT_FALSE(a.setText(10, u"openlongbuysignal"));
        EXPECT_EQ(a.text(10), c.first);
        // Setting the empty text is accepted and clears that day.
        EXPECT_TRUE(a.setText(10, u""));
        EXPECT_TRUE(a.isEmpty(10));
    }
}

TEST(SignalArrays, TheDayAfterTheLastPriceDayIsWritableAndIndexesOutsideAreIgnored) {
    SignalArray a("OpenLongBuyExecute");
    // 25001 is one past index 25000, the last price day, and still inside the array.
    a.set(25001);
    EXPECT_EQ(a.text(25001), "OpenLongBuyExecute");
    a.set(25099);
    EXPECT_FALSE(a.isEmpty(25099));
    // 25100 equals the size and -1 is below zero, so both writes are dropped and reading those
    // days gives the empty text.
    a.set(25100);
    a.set(-1);
    EXPECT_EQ(a.text(25100), "");
    EXPECT_EQ(a.text(-1), "");
    EXPECT_EQ(a.code(1000000), SignalArray::Empty);
}

TEST(SignalArrays, ClearEmptiesAllTen) {
    SignalArrays s;
    for (SignalArray* a :
         {&s.OpenLongBuySignal, &s.CloseLongSellSignal, &s.OpenShortSellSignal, &s.CloseShortBuySignal,
          &s.OpenLongBuyExecute, &s.CloseLongSellExecute, &s.OpenShortSellExecute, &s.CloseShortBuyExecute,
          &s.LongPositionStatus, &s.ShortPositionStatus}) {
        a->set(0);
        a->set(12345);
        // The Second code goes into the last slot, so clear has to reach the very end of each
        // array.
        a->set(25099, SignalArray::Second);
    }
    s.clear();
    for (const SignalArray* a :
         {&s.OpenLongBuySignal, &s.CloseLongSellSignal, &s.OpenShortSellSignal, &s.CloseShortBuySignal,
          &s.OpenLongBuyExecute, &s.CloseLongSellExecute, &s.OpenShortSellExecute, &s.CloseShortBuyExecute,
          &s.LongPositionStatus, &s.ShortPositionStatus})
        EXPECT_EQ(std::count(a->data(), a->data() + a->size(), 0), a->size());
}

TEST(SignalArrays, ClearsAfterEveryKindOfWriteAndFindsEachMarkInOrder) {
    std::mt19937 rng(5);
    for (const int marks : {0, 1, 30, 3000}) {
        SignalArray a("OpenLongBuyExecute", "Second");
        std::vector<int> days;
        std::uniform_int_distribution<int> day(0, a.size() - 1);
        for (int k = 0; k < marks; ++k)
            days.push_back(day(rng));
        // The last slot is always marked, so even the run with no random marks has one day to
        // find.
        days.push_back(a.size() - 1);
        for (size_t k = 0; k < days.size(); ++k) {
            if (k % 3 == 0) a.set(days[k]);
            if (k % 3 == 1) a.setText(days[k], u"Second");
            // This path writes the First code straight into the buffer from writableUpTo,
            // bypassing set and setText, and clear must still see it.
            if (k % 3 == 2) a.writableUpTo(days[k])[days[k]] = SignalArray::First;
        }
        // Every marked day from any start, as a plain scan finds it.
        for (const int from : {0, 1, 7, 8, 9, 12345, a.size() - 9, a.size() - 1}) {
            // With end at from + 9, a window of nine empty days from 7 gives 16, the end itself;
            // for starts near the top, from + 9 runs past the size.
            for (const int end : {a.size(), a.size() - 1, from + 9}) {
                int plain = from;
                while (plain < end && a.isEmpty(plain))
                    ++plain;
                EXPECT_EQ(a.nextMarked(from, end), std::min(plain, end))
                    << marks << " " << from << " " << end;
            }
        }
        a.clear();
        EXPECT_EQ(std::count(a.data(), a.data() + a.size(), 0), a.size()) << marks;
        // With nothing marked, nextMarked returns the end it was given.
        EXPECT_EQ(a.nextMarked(0, a.size()), a.size());
        // Written again after a clear, cleared again.
        a.set(25099);
        a.clear();
        EXPECT_TRUE(a.isEmpty(25099));
    }
}

TEST(RunData, WindowLoadState) {
    TempProgramFolder folder;
    frmZZMainframe mf;
    // A new window starts with LastFileFlag at 1, the other flags and counters at 0, an empty
    // ticker table and HS holding a comma.
    EXPECT_EQ(mf.LastFileFlag, 1);
    EXPECT_EQ(mf.StopProcessFlag, 0);
    EXPECT_EQ(mf.AnalysisCompleteFlag, 0);
    EXPECT_EQ(mf.TickerInfoRowCount, 0);
    EXPECT_TRUE(mf.TickerInfoTable.empty());
    EXPECT_EQ(mf.HS, ",");
    EXPECT_EQ(mf.CrosshairLastX, 0);
}
