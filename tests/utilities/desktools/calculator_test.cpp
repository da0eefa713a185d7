/*
 * Tests the Calculator engine with key sequences, then the calculator window through its buttons.
 * run feeds each key to a fresh Calculator, expects every key to be accepted, and returns the
 * readout. The window test then checks that the buttons reach the same engine and that a division
 * by zero raises a scripted dialog.
 */
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "test_support.h"
#include "utilities/desktools/calculator.h"
#include "utilities/desktools/frm_calculator.h"
#include <QLabel>
#include <QPushButton>

namespace {
QString run(const QStringList& keys) {
    Calculator c;
    for (const QString& k : keys)
        EXPECT_TRUE(c.press(k)) << k.toStdString();
    return c.readout();
}
} // namespace

TEST(Calculator, KeySequences) {
    struct Case {
        QStringList keys;
        QString readout;
    };
    // Worked cases: "1 + 2 +" shows 3 because a second operator completes the pending sum; "5 + X
    // 3 =" gives 15 because the later operator replaces the earlier; CE drops only the 3 in "2 + 3
    // CE 4 =", so the result is 6; "200 X 5 % =" gives 10.
    const Case cases[] = {
        {{}, "0."},
        {{"2", "+", "3", "="}, "5"},
        {{"2", "+", "3", "=", "="}, "5"},
        {{"1", "+", "2", "+"}, "3"},
        {{"1", "+", "2", "+", "3", "="}, "6"},
        {{"0", "0", "7"}, "007."},
        {{"5", ".", "2", ".", "5"}, "5.25"},
        {{"-", "5"}, "-5."},
        {{"5", "+", "-", "3", "="}, "2"},
        {{"2", "=", "-", "3", "="}, "-1"}, // after a result "-" subtracts
        {{"7", "/", "0", "="}, "7."},
        {{"5", "+", "X", "3", "="}, "15"},
        {{"2", "+", "3", "CE", "4", "="}, "6"},
        {{"5", "0", "%"}, "0.5"},
        {{"2", "0", "0", "X", "5", "%", "="}, "10"},
        {{"1", "/", "3", "="}, "0.333333333333333"},
        {{"9", "+", "1", "C"}, "0."},
        {{"9", "+", "1", "C", "4", "+", "1", "="}, "5"},
        {{"5", "+", "-", "=", "3", "="}, "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.keys), c.readout) << c.keys.join(' ').toStdString();
    Calculator c;
    // A key the engine does not know is refused rather than ignored.
    EXPECT_FALSE(c.press("Q"));
}

TEST(Calculator, DivisionByZeroIsReportedAndKeepsTheFirstOperand) {
    Calculator c;
    for (const char* k : {"7", "/", "0"})
        c.press(k);
    // The flag is raised only when "=" evaluates the division, and it is cleared by the next
    // operator.
    EXPECT_FALSE(c.divideByZero());
    c.press("=");
    EXPECT_TRUE(c.divideByZero());
    c.press("+");
    EXPECT_FALSE(c.divideByZero());
}

class CalculatorWindow : public ProgramFolderTest {
protected:
    ScopedScriptedDialogs dialogs;
    void TearDown() override { Forms::destroyAll(); }
};

TEST_F(CalculatorWindow, ButtonsDriveTheReadoutAndWarnOfDivisionByZero) {
    auto& w = Forms::get<frmCalculator>();
    EXPECT_EQ(w.Readout->text(), "0.");
    // Going by the readouts the test expects, Operator[0] divides and Operator[4] evaluates: this
    // is 7 / 0 =, which keeps 7 and warns.
    for (QPushButton* b : {w.Number[7], w.Operator[0], w.Number[0], w.Operator[4]})
        b->click();
    EXPECT_EQ(w.Readout->text(), "7.");
    ASSERT_FALSE(dialogs.calls().empty());
    EXPECT_EQ(lastDialog(dialogs).text, "Can't divide by zero");
    // Cancel clears the earlier entry before the next sum; by its result of 8, Operator[2]
    // multiplies.
    w.Cancel->click();
    for (QPushButton* b : {w.Number[4], w.Operator[2], w.Number[2], w.Operator[4]})
        b->click();
    EXPECT_EQ(w.Readout->text(), "8");
    EXPECT_EQ(Forms::get<frmCalendar>().windowTitle(), "pelmoraCalendar");
}
