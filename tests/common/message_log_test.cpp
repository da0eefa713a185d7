/*
 * Checks how CentralCalculation numbers, starts and empties its message log, and how many beeps
 * each change of the log text gives. It then checks its small arithmetic helpers and the frmCC
 * window that shows the log. The log and arithmetic tests each build their own CentralCalculation.
 * The window tests use the shared one from centralCalculation(), whose message number and line
 * counter carry over from earlier tests. BeepCounter is built just before the calls whose beeps
 * are checked, after any warm-up message whose start text should not be counted.
 */
#include "common/frm_cc.h"
#include "common_test_util.h"
#include "platform/forms.h"
#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

TEST(CCMessageLog, FirstMessageFollowsTheStartTextWithABlankBeforeTheNumber) {
    CentralCalculation cc;
    BeepCounter beeps;
    cc.CCMessage("Hello", 0, 0);
    EXPECT_EQ(cc.logText(), QString("Ready\r\n 1: Hello\r\n"));
    // The start text and the appended line are two changes of the log text.
    EXPECT_EQ(beeps.count(), 2u);
    EXPECT_EQ(cc.messageNumber(), 1);
    // The start text is not counted as a line, so one message leaves the counter at 1.
    EXPECT_EQ(cc.logLineCounter(), 1);
}

TEST(CCMessageLog, TwentyFirstAndFortySecondMessagesEmptyTheLog) {
    CentralCalculation cc;
    // Twenty messages fill the log after its start text; the message that follows empties it
    // before it is appended.
    for (int i = 1; i <= 20; ++i)
        cc.CCMessage(QString("m%1").arg(i), 0, 0);
    EXPECT_TRUE(cc.logText().startsWith("Ready\r\n 1: m1\r\n"));
    EXPECT_TRUE(cc.logText().endsWith(" 20: m20\r\n"));

    BeepCounter beeps;
    cc.CCMessage("m21", 0, 0);
    // The emptying also drops the start text, and the numbering goes on from 21 rather than
    // starting again.
    EXPECT_EQ(cc.logText(), QString(" 21: m21\r\n"));
    EXPECT_EQ(beeps.count(), 2u); // emptied, then appended

    // m22 to m41 are twenty more messages, so m42 is again the one that empties the log.
    for (int i = 22; i <= 41; ++i)
        cc.CCMessage(QString("m%1").arg(i), 0, 0);
    EXPECT_EQ(logMessages(cc).size(), 21);
    EXPECT_TRUE(cc.logText().startsWith(" 21: m21\r\n"));
    cc.CCMessage("m42", 0, 0);
    EXPECT_EQ(cc.logText(), QString(" 42: m42\r\n"));
    EXPECT_EQ(cc.messageNumber(), 42);
}

TEST(CCMessageLog, BeepsOfOneMessage) {
    struct Case {
        int16_t beepOnOff;
        uint64_t beeps;
    };
    // Only switch 1 adds a beep of its own to the one change of appending; switches 0, 2 and -1
    // give just that change.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 1}, Case{-1, 1}}) {
        CentralCalculation cc;
        // The warm-up message writes the start text, so the counted call changes the text only
        // once.
        cc.CCMessage("warm up", 0, 0);
        BeepCounter beeps;
        cc.CCMessage("x", c.beepOnOff, 0);
        EXPECT_EQ(beeps.count(), c.beeps) << "switch " << c.beepOnOff;
    }
    // A beeping message that also empties the log: its own beep and two changes.
    CentralCalculation cc;
    // Twenty messages on a fresh log bring it to the point where the next message empties it.
    for (int i = 0; i < 20; ++i)
        cc.CCMessage("x", 0, 0);
    BeepCounter beeps;
    cc.CCMessage("x", 1, 1);
    EXPECT_EQ(beeps.count(), 3u);
}

TEST(CCMessageLog, MessageWithLineBreaksCountsAsOneLine) {
    CentralCalculation cc;
    // The message's own line breaks stay in the text, but the counter goes up once per message,
    // giving 2 here rather than 4.
    cc.CCMessage("a\r\nb\r\nc", 0, 0);
    cc.CCMessage("d", 0, 0);
    EXPECT_EQ(cc.logText(), QString("Ready\r\n 1: a\r\nb\r\nc\r\n 2: d\r\n"));
    EXPECT_EQ(cc.logLineCounter(), 2);
}

TEST(CentralCalculationArithmetic, AddAndDivision) {
    CentralCalculation cc;
    double v = 1;
    cc.ADD(v, 2.5);
    EXPECT_EQ(v, 3.5);

    double x = -7;
    // 10 divided by 4 puts 2.5 into x, replacing its start value of -7.
    cc.DivisionCalc(10, 4, x);
    EXPECT_EQ(x, 2.5);
    EXPECT_TRUE(cc.logText().isEmpty()); // a division logs nothing
    cc.CCMessage("warm up", 0, 0);
    BeepCounter beeps;
    // A zero divisor leaves x at its earlier 2.5 and writes a controlled error line to the log
    // instead.
    cc.DivisionCalc(10, 0, x);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(logMessages(cc).last(), QString("Controlled Error. Could not calculate average. Divisior = 0"));
    EXPECT_EQ(beeps.count(), 2u);
}

TEST(CentralCalculationArithmetic, HighestLowestValueSearch) {
    CentralCalculation cc;
    const std::vector<double> a = {99, 3, 7, 7, 1};
    struct Case {
        double from, to;
        int16_t sw;
        double value, posi;
    };
    // The array is indexed from 0 as {99, 3, 7, 7, 1}; switch -1 seeks the highest value and 0 the
    // lowest. When from is above to, nothing is visited, yet the value becomes -999999999 or
    // 999999999 by switch and posi keeps -5.
    const Case cases[] = {
        {1, 4, -1, 7, 2},           // first of equal highest values
        {1, 4, 0, 1, 4},            // lowest
        {1, 4, 5, 123, -5},         // other switch: nothing changes
        {5, 4, -1, -999999999, -5}, // empty range: start value, index kept
        {5, 4, 0, 999999999, -5},
        {0, 4, -1, 99, 0},
        {-10, 100, 0, 1, 4}, // indexes outside the array are passed over
        {3, 3, -1, 7, 3},
    };
    for (const Case& c : cases) {
        // Both outputs start at 123 and -5, so each case shows which of them the search writes.
        double value = 123, posi = -5;
        cc.HighestLowestValueSearch(value, posi, c.from, c.to, a, c.sw);
        EXPECT_EQ(value, c.value) << c.from << ".." << c.to << " switch " << c.sw;
        EXPECT_EQ(posi, c.posi) << c.from << ".." << c.to << " switch " << c.sw;
    }
}

TEST(CentralCalculationArithmetic, CalendarSettingLogsBeforeAndAfter) {
    CentralCalculation cc;
    cc.CalendarSettingCalculation(0);
    EXPECT_EQ(logMessages(cc),
              QStringList({"Calendar Setting calculation ...", "Calendar Setting calculation, completed"}));
    EXPECT_EQ(cc.calendar(), 0);
}

class CentralCalculationWindow : public ::testing::Test {
protected:
    // Every form is destroyed before and after each test, so each test starts without a frmCC and
    // leaves none behind.
    void SetUp() override { Forms::destroyAll(); }
    void TearDown() override { Forms::destroyAll(); }
};

TEST_F(CentralCalculationWindow, IsARealWindowShowingTheLogAndStaysHiddenForServices) {
    CentralCalculation& cc = centralCalculation();
    frmCC& w = Forms::get<frmCC>();
    EXPECT_EQ(w.windowTitle(), QString("Central Calculation"));
    // Getting the form creates it without showing it, and messages and progress still reach it
    // while it stays hidden.
    EXPECT_FALSE(w.isVisible());
    cc.CCMessage("while hidden", 0, 0);
    cc.setProgress(40);
    EXPECT_FALSE(w.isVisible());
    // Pending events are processed before the widgets are read, and the text and progress written
    // while hidden are then in them.
    QApplication::processEvents();
    // The number in front depends on earlier tests of the shared log, so only the end of the line
    // is checked.
    EXPECT_TRUE(w.txtMessage->toPlainText().endsWith(": while hidden"));
    EXPECT_EQ(w.pbCCProgressBar->value(), 40);
    EXPECT_EQ(w.pbCCProgressBar->toolTip(), QString("Shows Progress Of Running Task"));
    w.show();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.findChild<QPlainTextEdit*>("txtMessage"), w.txtMessage);
}

TEST_F(CentralCalculationWindow, ClosingDiscardsTheTextButKeepsTheCounters) {
    CentralCalculation& cc = centralCalculation();
    Forms::get<frmCC>();
    // Bring the shared log to a known line count: the first line after an emptying.
    do
        cc.CCMessage("before", 0, 0);
    while (cc.logLineCounter() != 0);
    // The loop stops on the emptying message, whose counter is 0. One more message makes it 1, so
    // the message after the unload cannot empty the log again.
    cc.CCMessage("before", 0, 0);
    const double number = cc.messageNumber();
    Forms::unload<frmCC>();

    BeepCounter beeps;
    cc.CCMessage("after", 0, 0);
    // The next use creates the log again with its start text (one beep), then appends.
    EXPECT_EQ(cc.logText(), "Ready\r\n" + vb::str(number + 1) + ": after\r\n");
    EXPECT_EQ(beeps.count(), 2u);
    EXPECT_EQ(cc.messageNumber(), number + 1);
    // The counter goes on from 1 to 2 because unloading the window kept it; the new start text is
    // not counted.
    EXPECT_EQ(cc.logLineCounter(), 2);
    EXPECT_FALSE(Forms::isLoaded<frmCC>());

    // Opening the window again shows the log as it stands, without a new start.
    QApplication::processEvents();
    frmCC& w = Forms::get<frmCC>();
    // The window shows the log with line feeds where the log text holds CR LF pairs.
    EXPECT_TRUE(w.txtMessage->toPlainText().startsWith("Ready\n"));
    EXPECT_TRUE(w.txtMessage->toPlainText().endsWith(": after"));
}

TEST_F(CentralCalculationWindow, TheCloseBoxClosesTheWindowAndDiscardsItsText) {
    CentralCalculation& cc = centralCalculation();
    frmCC& w = Forms::get<frmCC>();
    w.show();
    cc.CCMessage("shown before closing", 0, 0);
    const double number = cc.messageNumber();
    ASSERT_TRUE(cc.logText().contains("shown before closing"));

    // Closing the window unloads the form as Forms::unload does, so the next message starts the
    // log again.
    w.close();
    EXPECT_FALSE(Forms::isLoaded<frmCC>());
    EXPECT_FALSE(w.isVisible());

    BeepCounter beeps;
    cc.CCMessage("after", 0, 0);
    EXPECT_EQ(cc.logText(), "Ready\r\n" + vb::str(number + 1) + ": after\r\n");
    EXPECT_EQ(beeps.count(), 2u);
    QApplication::processEvents();
    // Getting the form again creates a new window, whose text holds only the restarted log.
    EXPECT_FALSE(Forms::get<frmCC>().txtMessage->toPlainText().contains("shown before closing"));
}
