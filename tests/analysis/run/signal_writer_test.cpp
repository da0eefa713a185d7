/*
 * Checks the trading signal writer. A signal name, passed as any Qt string form or as a
 * KnownSignal, marks that signal's array on the rounded day and its execute array on the rounded
 * day after. Other names, days outside the arrays and NaN write nothing. Each call emits a start
 * and an end status text. Helpers count or snapshot all ten signal arrays after clearing them, so
 * a test can compare two ways of writing element by element. The tests also cover the profit-stop
 * and stop-loss checks, which write a close signal only when the price moves strictly past the
 * threshold for an open position.
 */
#include "analysis/evaluation/trading_system_table.h"
#include "analysis/run/signal_writer.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "headless_analysis.h"
#include "platform/picture_box.h"
#include "test_support.h"
#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace mainframe;

namespace {

// Holds the day of the mark found in each of the two arrays, or −1 if that array has none.
struct Marks {
    int signalDay = -1;
    int executeDay = -1;
};

// The days of the one mark each array holds (-1: none); every test starts from cleared arrays.
Marks marksOf(const SignalArray& signal, const SignalArray& execute) {
    // If an array held more than one mark, the last one would win. The tests clear the arrays
    // first, so each array holds at most one.
    Marks m;
    for (int d = 0; d < signal.size(); ++d) {
        if (!signal.isEmpty(d)) m.signalDay = d;
        if (!execute.isEmpty(d)) m.executeDay = d;
    }
    return m;
}

// Counts the non-empty elements across all ten arrays, including the position-status arrays. One
// successful write gives exactly 2, its signal and its execute mark, so any stray write shows up
// in the count.
int markedElements(const SignalArrays& s) {
    int n = 0;
    for (const SignalArray* a :
         {&s.OpenLongBuySignal, &s.CloseLongSellSignal, &s.OpenShortSellSignal, &s.CloseShortBuySignal,
          &s.OpenLongBuyExecute, &s.CloseLongSellExecute, &s.OpenShortSellExecute, &s.CloseShortBuyExecute,
          &s.LongPositionStatus, &s.ShortPositionStatus})
        for (int d = 0; d < a->size(); ++d)
            n += a->isEmpty(d) ? 0 : 1;
    return n;
}

class SignalWriterTest : public ::testing::Test {
protected:
    frmZZMainframe mf;
    // A 100 by 50 picture box that is passed to WriteTradingSignal and to the exit checks as the
    // drawing target.
    PictureBox screen{100, 50};
};

TEST_F(SignalWriterTest, EachSignalNameMarksItsDayAndTheExecutionOnTheNextDay) {
    struct Case {
        const char* name;
        SignalArray SignalArrays::*signal;
        SignalArray SignalArrays::*execute;
    };
    // Each name is paired with pointers to its own signal and execute members, so one loop can
    // check all four mappings.
    const Case cases[] = {
        {"OpenLongBuySignal", &SignalArrays::OpenLongBuySignal, &SignalArrays::OpenLongBuyExecute},
        {"CloseLongSellSignal", &SignalArrays::CloseLongSellSignal, &SignalArrays::CloseLongSellExecute},
        {"OpenShortSellSignal", &SignalArrays::OpenShortSellSignal, &SignalArrays::OpenShortSellExecute},
        {"CloseShortBuySignal", &SignalArrays::CloseShortBuySignal, &SignalArrays::CloseShortBuyExecute},
    };
    for (const Case& c : cases) {
        // Clearing before each case makes a count of 2 mean that only this name's pair was
        // written.
        mf.signalArrays.clear();
        WriteTradingSignal(mf, screen, c.name, 10, mf.LowK, 1);
        const SignalArray& signal = mf.signalArrays.*c.signal;
        const SignalArray& execute = mf.signalArrays.*c.execute;
        EXPECT_EQ(signal.text(10), c.name);
        // The execute text is compared with the array's own firstText rather than a literal. The
        // next line checks only that it ends in "Execute".
        EXPECT_EQ(execute.text(11), execute.firstText());
        EXPECT_TRUE(execute.firstText().endsWith("Execute")) << c.name;
        EXPECT_EQ(markedElements(mf.signalArrays), 2) << c.name;
    }
}

TEST_F(SignalWriterTest, OnlyTheExactNamesWrite) {
    // The cases are a lowercase name, a name with a trailing space, an execute name, an empty name
    // and an unrelated word. The arrays are not cleared between them, so the final zero proves
    // that none of them wrote.
    for (const char* name : {"openlongbuysignal", "OpenLongBuySignal ", "OpenLongBuyExecute", "", "Buy"}) {
        WriteTradingSignal(mf, screen, name, 10, mf.LowK, 1);
        EXPECT_EQ(markedElements(mf.signalArrays), 0) << name;
    }
}

// A name that differs from a signal's name in one letter only, wherever it is, writes nothing.
TEST_F(SignalWriterTest, ANameOneLetterOffWritesNothing) {
    for (const char* name :
         {"OpenLongBuySignal", "CloseLongSellSignal", "OpenShortSellSignal", "CloseShortBuySignal"}) {
        const QByteArray exact(name);
        for (qsizetype k = 0; k < exact.size(); ++k) {
            QByteArray off = exact;
            // One letter at a time is replaced with '_'. A match on length, prefix or suffix alone
            // would therefore make the count non-zero.
            off[k] = '_';
            const QString offUtf16 = QString::fromLatin1(off);
            mf.signalArrays.clear();
            TradingSignalWriterCalculation(mf, QUtf8StringView(off), 10);
            TradingSignalWriterCalculation(mf, QLatin1StringView(off), 10);
            TradingSignalWriterCalculation(mf, offUtf16, 10);
            EXPECT_EQ(markedElements(mf.signalArrays), 0) << off.constData();
        }
    }
}

// Every signal's name, in every form a caller may pass it, marks that signal's own arrays.
TEST_F(SignalWriterTest, TheNameMayComeInAnyStringForm) {
    const struct {
        const char* name;
        SignalArray SignalArrays::*signal;
        SignalArray SignalArrays::*execute;
    } cases[] = {
        {"OpenLongBuySignal", &SignalArrays::OpenLongBuySignal, &SignalArrays::OpenLongBuyExecute},
        {"CloseLongSellSignal", &SignalArrays::CloseLongSellSignal, &SignalArrays::CloseLongSellExecute},
        {"OpenShortSellSignal", &SignalArrays::OpenShortSellSignal, &SignalArrays::OpenShortSellExecute},
        {"CloseShortBuySignal", &SignalArrays::CloseShortBuySignal, &SignalArrays::CloseShortBuyExecute},
    };
    for (const auto& c : cases) {
        const QString utf16 = QString::fromLatin1(c.name);
        // The same name is tried as an owning UTF-16 string, a Latin-1 view, a UTF-8 view and a
        // UTF-16 view.
        const QAnyStringView names[] = {utf16, QLatin1StringView(c.name), QUtf8StringView(c.name),
                                        QStringView(utf16)};
        for (int form = 0; form < 4; ++form) {
            mf.signalArrays.clear();
            TradingSignalWriterCalculation(mf, names[form], 10);
            EXPECT_EQ((mf.signalArrays.*c.signal).text(10), c.name) << c.name << " in form " << form;
            EXPECT_EQ((mf.signalArrays.*c.execute).text(11), (mf.signalArrays.*c.execute).firstText())
                << c.name;
            EXPECT_EQ(markedElements(mf.signalArrays), 2) << c.name;
        }
    }
    mf.signalArrays.clear();
    // A name that differs only in case is not a signal name.
    TradingSignalWriterCalculation(mf, QStringLiteral("closelongsellsignal"), 10);
    EXPECT_EQ(markedElements(mf.signalArrays), 0);
}

TEST_F(SignalWriterTest, TheDayIsRoundedHalfToEvenAndTheNextDayAfterAddingOne) {
    struct Case {
        double day;
        int signalDay;
        int executeDay;
    };
    const Case cases[] = {
        {10, 10, 11},
        {10.4, 10, 11},
        {10.5, 10, 12}, // 10.5 rounds down, 11.5 rounds up
        {11.5, 12, 12}, // 11.5 rounds up, 12.5 rounds down
        {0, 0, 1},
        {-1, -1, 0},           // day -1 is outside the arrays, its execution day is not
        {25000, 25000, 25001}, // a signal on the last possible day still gets its execution
                               // mark
    };
    for (const Case& c : cases) {
        mf.signalArrays.clear();
        TradingSignalWriterCalculation(mf, "OpenLongBuySignal", c.day);
        const Marks m = marksOf(mf.signalArrays.OpenLongBuySignal, mf.signalArrays.OpenLongBuyExecute);
        EXPECT_EQ(m.signalDay, c.signalDay) << c.day;
        EXPECT_EQ(m.executeDay, c.executeDay) << c.day;
    }
}

// Element 25099 is the last one. Its signal is written, but its execute mark at 25100 is not,
// which leaves the count at 1. Days −3 and 1e12 add nothing.
TEST_F(SignalWriterTest, DaysBeyondTheArraysAreNeverWritten) {
    TradingSignalWriterCalculation(mf, "CloseLongSellSignal", 25099);
    EXPECT_EQ(mf.signalArrays.CloseLongSellSignal.text(25099), "CloseLongSellSignal");
    EXPECT_EQ(markedElements(mf.signalArrays), 1);
    TradingSignalWriterCalculation(mf, "CloseLongSellSignal", -3);
    TradingSignalWriterCalculation(mf, "CloseLongSellSignal", 1e12);
    EXPECT_EQ(markedElements(mf.signalArrays), 1);
}

TEST_F(SignalWriterTest, WritingTheSameSignalTwiceLeavesTheSameMarksAndOthersStay) {
    TradingSignalWriterCalculation(mf, "OpenLongBuySignal", 3);
    TradingSignalWriterCalculation(mf, "CloseLongSellSignal", 8);
    // Writing the same signal on the same day again adds no elements. The count of 4 is two pairs,
    // and the earlier OpenLongBuy pair is kept.
    TradingSignalWriterCalculation(mf, "CloseLongSellSignal", 8);
    EXPECT_EQ(markedElements(mf.signalArrays), 4);
    EXPECT_EQ(mf.signalArrays.OpenLongBuySignal.text(3), "OpenLongBuySignal");
    EXPECT_EQ(mf.signalArrays.OpenLongBuyExecute.text(4), "OpenLongBuyExecute");
    EXPECT_EQ(mf.signalArrays.CloseLongSellExecute.text(9), "CloseLongSellExecute");
}

TEST_F(SignalWriterTest, ReportsStartAndEndOnTheStatusLine) {
    QSignalSpy spy(&mf, &frmZZMainframe::messageShown);
    // A name that marks nothing still emits both status texts, in this order.
    TradingSignalWriterCalculation(mf, "nothing", 5);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), "Trading Signal Writer calculation ...");
    EXPECT_EQ(spy.at(1).at(0).toString(), "Trading Signal Writer calculation, completed");
}

// Nobody listening: the opening text, which the closing one replaces at once, never reaches the line,
// not even at the events let through on the way.
TEST_F(SignalWriterTest, WithoutAListenerTheLineGetsOnlyTheClosingText) {
    QStringList lineAtPumps;
    // At each event pump the writer lets through, this records what the status label shows.
    const ActAtPump watch(
        [&] {
            lineAtPumps << mf.lblMessage->text();
            return false;
        },
        [] {});
    TradingSignalWriterCalculation(mf, "OpenLongBuySignal", 5);
    TradingSignalWriterCalculation(mf, "CloseLongSellSignal", 9);
    EXPECT_EQ(mf.lblMessage->text(), "Trading Signal Writer calculation, completed");
    // At least one pump must have happened, or the check below would pass without looking at
    // anything.
    EXPECT_FALSE(lineAtPumps.isEmpty());
    EXPECT_FALSE(lineAtPumps.contains("Trading Signal Writer calculation ..."))
        << lineAtPumps.join(" | ").toStdString();
}

TEST_F(SignalWriterTest, ExitChecksTriggerOnlyStrictlyBeyondTheirThreshold) {
    enum Check { Profit, Loss };
    struct Case {
        const char* what;
        Check check;
        int onOff;
        double threshold;
        int16_t flag;
        double entry;
        double price;
        bool exits;
    };
    // A profit stop needs a gain strictly above the threshold: 100 to 103 is exactly 3 percent and
    // does not exit, while 103.01 does. A stop loss needs a loss strictly below: 50 to 49 is
    // exactly −2 percent, while 48.99 exits. An exit needs on/off 1, a flag of −1 and a non-zero
    // entry price.
    const Case cases[] = {
        {"exactly at the profit stop", Profit, 1, 3, -1, 100, 103, false},
        {"just past the profit stop", Profit, 1, 3, -1, 100, 103.01, true},
        {"loss under a profit stop", Profit, 1, 3, -1, 100, 90, false},
        {"exactly at the stop loss", Loss, 1, -2, -1, 50, 49, false},
        {"just past the stop loss", Loss, 1, -2, -1, 50, 48.99, true},
        {"gain under a stop loss", Loss, 1, -2, -1, 50, 60, false},
        {"profit stop switched off", Profit, 0, 3, -1, 100, 200, false},
        {"stop loss switched off", Loss, 0, -2, -1, 50, 1, false},
        {"profit stop without position", Profit, 1, 3, 0, 100, 200, false},
        {"stop loss without position", Loss, 1, -2, 0, 50, 1, false},
        {"flag other than -1 is no position", Profit, 1, 3, 1, 100, 200, false},
        {"no entry price", Profit, 1, 3, -1, 0, 200, false},
    };
    for (const Case& c : cases) {
        mf.signalArrays.clear();
        // The checks read the price of day 7 from CloseK. The entry price is passed in directly.
        mf.CloseK[7] = c.price;
        int16_t flag = c.flag;
        if (c.check == Profit)
            ProfitStopCheck(mf, c.onOff, c.threshold, flag, mf.CloseK, c.entry, "CloseLongSellSignal", 7, 1,
                            screen, mf.LowK);
        else
            StopLossCheck(mf, c.onOff, c.threshold, flag, mf.CloseK, c.entry, "CloseLongSellSignal", 7, 1,
                          screen, mf.LowK);
        // On an exit the flag is set to 0 and the close pair is written on days 7 and 8. Otherwise
        // the flag and the arrays stay as they were.
        EXPECT_EQ(flag, c.exits ? 0 : c.flag) << c.what;
        EXPECT_EQ(mf.signalArrays.CloseLongSellSignal.text(7), c.exits ? "CloseLongSellSignal" : "")
            << c.what;
        EXPECT_EQ(mf.signalArrays.CloseLongSellExecute.text(8), c.exits ? "CloseLongSellExecute" : "")
            << c.what;
        EXPECT_EQ(markedElements(mf.signalArrays), c.exits ? 2 : 0) << c.what;
    }
}

TEST_F(SignalWriterTest, ExitChecksReadThePriceOfTheRoundedDayAndNothingOutsideTheSeries) {
    mf.CloseK[6] = 100;
    mf.CloseK[7] = 120;
    int16_t flag = -1;
    // Day 6.5 rounds half to even to 6, whose price of 100 is no gain over the entry of 100. A day
    // of 25001 reads no price, so neither call exits.
    ProfitStopCheck(mf, 1, 10, flag, mf.CloseK, 100, "CloseLongSellSignal", 6.5, 1, screen, mf.LowK);
    EXPECT_EQ(flag, -1) << "6.5 is day 6";
    ProfitStopCheck(mf, 1, 10, flag, mf.CloseK, 100, "CloseLongSellSignal", 25001, 1, screen, mf.LowK);
    EXPECT_EQ(flag, -1);
    // Day 7's price of 120 is a 20 percent gain, above the 10 percent threshold, so the flag is
    // cleared.
    ProfitStopCheck(mf, 1, 10, flag, mf.CloseK, 100, "CloseLongSellSignal", 7, 1, screen, mf.LowK);
    EXPECT_EQ(flag, 0);
}

// Every element and the used end of all ten arrays, and the status texts shown while they were
// written.
struct Written {
    // These are the raw bytes of each array, in the same order as markedElements uses. Comparing
    // them catches differences in any element, not just in whether it is marked.
    std::vector<std::vector<uint8_t>> codes;
    std::vector<int> usedEnds;
    QStringList texts;
    // The defaulted equality compares codes, used ends and texts together.
    bool operator==(const Written&) const = default;
};

// Clears the arrays, listens for status texts, runs write and snapshots all ten arrays. Two calls
// therefore start from the same state and can be compared with ==.
Written writtenBy(frmZZMainframe& mf, const std::function<void()>& write) {
    mf.signalArrays.clear();
    QSignalSpy spy(&mf, &frmZZMainframe::messageShown);
    write();
    Written w;
    const SignalArrays& s = mf.signalArrays;
    for (const SignalArray* a :
         {&s.OpenLongBuySignal, &s.CloseLongSellSignal, &s.OpenShortSellSignal, &s.CloseShortBuySignal,
          &s.OpenLongBuyExecute, &s.CloseLongSellExecute, &s.OpenShortSellExecute, &s.CloseShortBuyExecute,
          &s.LongPositionStatus, &s.ShortPositionStatus}) {
        w.codes.emplace_back(a->data(), a->data() + a->size());
        w.usedEnds.push_back(a->usedEnd());
    }
    for (const QList<QVariant>& shown : spy)
        w.texts << shown.at(0).toString();
    return w;
}

// A signal known in the code writes, by its kind, what its name writes: the same elements of all
// arrays on every kind of day (whole, halves rounded to even, the edges of the arrays and beyond),
// and the same texts.
TEST_F(SignalWriterTest, AKnownSignalWritesWhatItsNameWrites) {
    const KnownSignal known[] = {kOpenLongBuySignal, kCloseLongSellSignal, kOpenShortSellSignal,
                                 kCloseShortBuySignal};
    // The days include halves on both sides of zero, the last element 25000 and the elements
    // beyond it, a very large day and NaN.
    const double days[] = {10, 10.4,    10.5,  11.5,  0,     -0.5, -1,          -1.5,
                           -3, 24999.5, 25000, 25001, 25099, 1e12, std::nan("")};
    for (const KnownSignal& signal : known) {
        // A KnownSignal converts to a string view that reads as its name.
        EXPECT_EQ(QAnyStringView(signal).toString(), QString::fromLatin1(signal.name));
        for (const double day : days) {
            const Written byName =
                writtenBy(mf, [&] { TradingSignalWriterCalculation(mf, QUtf8StringView(signal.name), day); });
            const Written byKind = writtenBy(mf, [&] { TradingSignalWriterCalculation(mf, signal, day); });
            EXPECT_TRUE(byKind == byName) << signal.name << " on day " << day;
            // == already covers the texts, but this separate check prints both lists when they
            // differ.
            EXPECT_EQ(byKind.texts, byName.texts) << signal.name << " on day " << day;
        }
        // Several signals into the same arrays, as a system's walk writes them.
        const auto walk = [&](auto name) {
            for (const double day : {3.0, 8.0, 8.0, 12.5, 40.0})
                WriteTradingSignal(mf, screen, name, day, mf.LowK, 1);
        };
        EXPECT_TRUE(writtenBy(mf, [&] { walk(signal); }) ==
                    writtenBy(mf, [&] { walk(QAnyStringView(signal.name)); }))
            << signal.name;
    }
}

// Where a name is taken (the percent exits), a known signal stands for its name.
TEST_F(SignalWriterTest, AKnownSignalServesAsItsNameInTheExitChecks) {
    mf.CloseK[7] = 120;
    // For each name form, runs a profit stop that must exit: a close of 120 against an entry of
    // 100 is a 20 percent gain, above the threshold of 10. The snapshot comes from writtenBy.
    const auto exits = [&](auto name) {
        return writtenBy(mf, [&] {
            // A fresh flag of −1 for each call, so both runs start with an open position.
            int16_t flag = -1;
            ProfitStopCheck(mf, 1, 10, flag, mf.CloseK, 100, name, 7, 1, screen, mf.LowK);
            EXPECT_EQ(flag, 0);
        });
    };
    const Written byKnown = exits(kCloseLongSellSignal);
    EXPECT_TRUE(byKnown == exits("CloseLongSellSignal"));
    // Read after the second snapshot, which left the arrays holding the string name's writes.
    EXPECT_EQ(mf.signalArrays.CloseLongSellSignal.text(7), "CloseLongSellSignal");
}

// A known signal on a whole day given as an int writes what the same day given as a double writes:
// the same elements of all arrays and the same texts, at the arrays' edges and beyond them too.
TEST_F(SignalWriterTest, AWholeDayAsAnIntWritesWhatTheSameDayAsADoubleWrites) {
    const KnownSignal known[] = {kOpenLongBuySignal, kCloseLongSellSignal, kOpenShortSellSignal,
                                 kCloseShortBuySignal};
    // The days cover the int limits and the values around the arrays' end. At int max, day + 1
    // cannot be represented as an int, yet the int call must still write what the double call
    // writes.
    const int days[] = {std::numeric_limits<int>::min(),
                        -1000000000,
                        -3,
                        -2,
                        -1,
                        0,
                        1,
                        10,
                        24999,
                        25000,
                        25001,
                        25099,
                        25100,
                        999999999,
                        1000000000,
                        std::numeric_limits<int>::max() - 1,
                        std::numeric_limits<int>::max()};
    for (const KnownSignal& signal : known) {
        for (const int day : days) {
            const Written asDouble =
                writtenBy(mf, [&] { TradingSignalWriterCalculation(mf, signal, static_cast<double>(day)); });
            const Written asInt = writtenBy(mf, [&] { TradingSignalWriterCalculation(mf, signal, day); });
            EXPECT_TRUE(asInt == asDouble) << signal.name << " on day " << day;
            EXPECT_EQ(asInt.texts, asDouble.texts) << signal.name << " on day " << day;
        }
        // A walk's loop passes its int day through the evaluation's writer.
        const auto walk = [&](auto type) {
            using Day = decltype(type);
            for (const Day day : {Day(3), Day(8), Day(8), Day(12), Day(40), Day(25000)})
                evaluation::writeSignal(mf, signal, day);
        };
        EXPECT_TRUE(writtenBy(mf, [&] { walk(int{}); }) == writtenBy(mf, [&] { walk(double{}); }))
            << signal.name;
    }
}

// A reporter that does not take both texts at once gets them one after the other, each as a text
// written in the code, the marks already written when it gets them.
TEST(SignalWriterTexts, AReporterOfEveryTextGetsBothTextsInTurn) {
    RecordingReporter reporter;
    const auto analysis = headlessAnalysis(reporter);
    int day = 7;
    std::vector<bool> marked;
    // Records, for each text as it arrives, whether both marks for the current day are already
    // written. day is captured by reference and follows the second call.
    reporter.onMessage = [&](const QString&) {
        marked.push_back(!analysis->signalArrays.CloseShortBuySignal.isEmpty(day) &&
                         !analysis->signalArrays.CloseShortBuyExecute.isEmpty(day + 1));
    };
    TradingSignalWriterCalculation(*analysis, kCloseShortBuySignal, day);
    day = 9;
    // The second call passes a UTF-16 name and a double day, so both overload paths report to the
    // same reporter.
    TradingSignalWriterCalculation(*analysis, QAnyStringView(u"CloseShortBuySignal"), 9.0);
    EXPECT_EQ(reporter.shown,
              QStringList(
                  {"Trading Signal Writer calculation ...", "Trading Signal Writer calculation, completed",
                   "Trading Signal Writer calculation ...", "Trading Signal Writer calculation, completed"}));
    // All four texts, openings included, arrive after both marks for their day were written.
    EXPECT_EQ(marked, std::vector<bool>(4, true));
    // Day 9 puts the execute mark on day 10.
    EXPECT_EQ(analysis->signalArrays.CloseShortBuyExecute.text(10), "CloseShortBuyExecute");
}

} // namespace
