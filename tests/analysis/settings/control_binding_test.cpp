/*
 * Tests the single-variable binding a settings control uses. storeText takes a control's text and
 * writes it to one mainframe variable only when the rule and the variable's type accept it, and
 * shownText formats the variable back as a box would show it. Check boxes go through their own
 * pair, shownCheckValue and storeCheckValue. tableProblems checks the rows of a dialog table and
 * names what is wrong with each one. Every store case starts from the same values in startValues,
 * so a refused text is seen as the unchanged start value in shownAfter.
 */
#include "analysis/settings/control_binding.h"
#include "analysis/settings/control_table.h"
#include "platform/vbtext.h"
#include <gtest/gtest.h>

using mainframe::VarId;
using settings::Rule;

namespace {

// shownAfter is read through shownText, so a refused case expects the start value from
// startValues.
struct StoreCase {
    VarId variable;
    Rule rule;
    const char* text;
    bool stored;
    const char* shownAfter; // what a box shows for the variable afterwards
};

// Lets gtest print a failing parameter as the variable's name and the text it was given.
std::ostream& operator<<(std::ostream& os, const StoreCase& c) {
    return os << mainframe::variableInfo(c.variable).name << " <- \"" << c.text << "\"";
}

// Start values: VolumeZeroValue 7, GridLineNumbers 20, MarkDataPeriodeDate 10.01.2005,
// QuickViewDataListFormat "#.00".
mainframe::MainframeVariables startValues() {
    mainframe::MainframeVariables v;
    v.VolumeZeroValue = 7;
    v.GridLineNumbers = 20;
    // RightEdgeFreeSpace also starts at 20, and that is the value the refused RightEdgeFreeSpace
    // cases show afterwards.
    v.RightEdgeFreeSpace = 20;
    v.MarkDataPeriodeDate = vb::dateSerial(2005, 1, 10);
    v.QuickViewDataListFormat = "#.00";
    return v;
}

class StoreText : public ::testing::TestWithParam<StoreCase> {};

// Each case works on a fresh copy of the start values, so one case's write can never show up in
// another.
TEST_P(StoreText, WritesOnlyWhatItsRuleAccepts) {
    const StoreCase& c = GetParam();
    mainframe::MainframeVariables v = startValues();
    const mainframe::VariableRef ref = mainframe::variableRef(v, c.variable);
    EXPECT_EQ(settings::storeText(ref, QString::fromLatin1(c.text), c.rule), c.stored);
    EXPECT_EQ(settings::shownText(ref), QString::fromLatin1(c.shownAfter));
}

// Blanks around a number are trimmed, and exponents and a leading dot are read. Rule::None stores
// nothing, even a valid number, while ValReader does store.
INSTANTIATE_TEST_SUITE_P(
    Double, StoreText,
    ::testing::Values(StoreCase{VarId::VolumeZeroValue, Rule::Standard, "12.5", true, "12.5"},
                      StoreCase{VarId::VolumeZeroValue, Rule::Standard, " -4.25 ", true, "-4.25"},
                      StoreCase{VarId::VolumeZeroValue, Rule::Standard, "1e3", true, "1000"},
                      StoreCase{VarId::VolumeZeroValue, Rule::Standard, ".5", true, "0.5"},
                      // a comma is no decimal point: refused, never cut to 12
                      StoreCase{VarId::VolumeZeroValue, Rule::Standard, "12,5", false, "7"},
                      StoreCase{VarId::VolumeZeroValue, Rule::Standard, "12a", false, "7"},
                      StoreCase{VarId::VolumeZeroValue, Rule::Standard, "", false, "7"},
                      StoreCase{VarId::VolumeZeroValue, Rule::Standard, "-", false, "7"},
                      StoreCase{VarId::VolumeZeroValue, Rule::None, "12", false, "7"},
                      StoreCase{VarId::VolumeZeroValue, Rule::ValReader, "2.75", true, "2.75"}));

// A whole number is rounded half to even before the range check. 2.5 becomes 2 and 3.5 becomes 4.
// -0.4 rounds to 0, so it is taken where -1 is not. 32767.5 rounds to 32768, which is past the
// 16-bit range, so it is refused.
INSTANTIATE_TEST_SUITE_P(
    Integer, StoreText,
    ::testing::Values(StoreCase{VarId::GridLineNumbers, Rule::Standard, "2.5", true, "2"},
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "3.5", true, "4"},
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "0", true, "0"},
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "32767", true, "32767"},
                      // a count of grid lines has no meaning below 0: refused like 40000
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "-7", false, "20"},
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "-1", false, "20"},
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "-0.4", true, "0"},
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "-32768", false, "20"},
                      // other whole numbers keep the whole 16-bit range
                      StoreCase{VarId::RightEdgeFreeSpace, Rule::ValReader, "-32768", true, "-32768"},
                      // outside the 16-bit range: refused, the variable keeps its value
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "32767.5", false, "20"},
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "40000", false, "20"},
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "12,5", false, "20"},
                      StoreCase{VarId::GridLineNumbers, Rule::Standard, "x", false, "20"},
                      StoreCase{VarId::RightEdgeFreeSpace, Rule::ValReader, "2.5", true, "2"},
                      StoreCase{VarId::RightEdgeFreeSpace, Rule::ValReader, "3.5 ", true, "4"},
                      StoreCase{VarId::RightEdgeFreeSpace, Rule::ValReader, "12,5", false, "20"}));

// Dates are read as dd.mm.yyyy or as yyyy-mm-dd and are always shown as dd.mm.yyyy. An empty text
// is refused for a date but stored for a string, and a string keeps its blanks.
INSTANTIATE_TEST_SUITE_P(
    DateAndString, StoreText,
    ::testing::Values(StoreCase{VarId::MarkDataPeriodeDate, Rule::Standard, "31.12.2004", true, "31.12.2004"},
                      StoreCase{VarId::MarkDataPeriodeDate, Rule::Standard, "2004-02-29", true, "29.02.2004"},
                      StoreCase{VarId::MarkDataPeriodeDate, Rule::Standard, "2004-13-45", false,
                                "10.01.2005"},
                      StoreCase{VarId::MarkDataPeriodeDate, Rule::Standard, "", false, "10.01.2005"},
                      StoreCase{VarId::QuickViewDataListFormat, Rule::Standard, "0.000", true, "0.000"},
                      StoreCase{VarId::QuickViewDataListFormat, Rule::Standard, "", true, ""},
                      StoreCase{VarId::QuickViewDataListFormat, Rule::Standard, " a, b ", true, " a, b "}));

// Doubles are shown to 15 significant digits: 1/3 is cut to fifteen 3s, while 1234567.25 has only
// nine digits and is shown whole.
TEST(ShownText, NumbersWithoutLeadingBlankAndAtMostFifteenDigits) {
    mainframe::MainframeVariables v;
    v.VolumeZeroValue = 1.0 / 3.0;
    v.GridLineNumbers = -12;
    v.TOPedgeFREEspace = 1234567.25;
    EXPECT_EQ(settings::shownText(mainframe::variableRef(v, VarId::VolumeZeroValue)), "0.333333333333333");
    EXPECT_EQ(settings::shownText(mainframe::variableRef(v, VarId::GridLineNumbers)), "-12");
    EXPECT_EQ(settings::shownText(mainframe::variableRef(v, VarId::TOPedgeFREEspace)), "1234567.25");
}

// Showing maps 0 to 0 and 1 to 1, and any other value to 2. Storing writes a box value of 0 or 1
// but leaves the variable alone on 2. So a stored 5 or -1 that is shown as 2 and handed back as 2
// keeps its value.
TEST(CheckValue, ShowingASwitchNeverChangesIt) {
    struct Case {
        int16_t variable;
        int shown;
        int box; // the box's Value when its handler runs
        int16_t afterwards;
    };
    for (const Case& c : {Case{0, 0, 1, 1}, Case{1, 1, 0, 0}, Case{0, 0, 0, 0}, Case{2, 2, 2, 2},
                          Case{5, 2, 2, 5}, Case{-1, 2, 2, -1}, Case{5, 2, 1, 1}, Case{2, 2, 0, 0}}) {
        int16_t v = c.variable;
        EXPECT_EQ(settings::shownCheckValue(v), c.shown) << c.variable;
        settings::storeCheckValue(v, c.box);
        EXPECT_EQ(v, c.afterwards) << c.variable << " box " << c.box;
    }
}

// ---- table checks ----

using mainframe::MainframeVariables;
using settings::ControlKind;
using settings::ControlRow;

// Wraps the rows in a minimal spec with the tabs "Tab" and "." and the buttons cmdOK, cmdApply and
// cmdSave, so any problem reported comes from the rows themselves.
QStringList problemsOf(std::span<const ControlRow> rows) {
    static constexpr const char* tabs[] = {"Tab", "."};
    return settings::tableProblems({.form = "frmTest",
                                    .caption = "Test",
                                    .tabs = tabs,
                                    .okButton = "cmdOK",
                                    .applyButton = "cmdApply",
                                    .saveButton = "cmdSave",
                                    .rows = rows});
}

// Each case is a table of one row that should give no problem, or exactly one problem whose text
// contains the given part.
TEST(TableProblems, NamesWhatIsWrongWithARow) {
    struct Case {
        const char* what;
        ControlRow row;
        const char* problem; // a part of the one problem expected; "" for a sound row
    };
    const Case cases[] = {
        {"sound check box",
         {.tab = "Tab",
          .name = "chkA",
          .kind = ControlKind::CheckBox,
          .variable = &MainframeVariables::ShowGridOnOff,
          .rule = Rule::Standard,
          .refresh = 1},
         ""},
        {"variable whose name differs from its member",
         {.tab = "Tab",
          .name = "txtA",
          .kind = ControlKind::TextBox,
          .variable = &MainframeVariables::ChannelLinienStaerke,
          .rule = Rule::Standard},
         ""},
        {"check box on a Double",
         {.tab = "Tab",
          .name = "chkA",
          .kind = ControlKind::CheckBox,
          .variable = &MainframeVariables::VolumeZeroValue,
          .rule = Rule::Standard},
         "needs an Integer switch"},
        {"value reader on text",
         {.tab = "Tab",
          .name = "txtA",
          .kind = ControlKind::TextBox,
          .variable = &MainframeVariables::InputDateDeliminator,
          .rule = Rule::ValReader},
         "needs a number"},
        {"standard rule without variable",
         {.tab = "Tab", .name = "txtA", .kind = ControlKind::TextBox, .rule = Rule::Standard},
         "no variable"},
        {"refresh without variable",
         {.tab = "Tab", .name = "txtA", .kind = ControlKind::TextBox, .refresh = 3},
         "no variable"},
        {"unknown tab", {.tab = "Elsewhere", .name = "lblA", .kind = ControlKind::Label}, "unknown tab"},
        {"undeclared frame",
         {.tab = "Tab", .frame = "Nowhere", .name = "lblA", .kind = ControlKind::Label},
         "frame Nowhere"},
        {"button bound to a variable",
         {.tab = "Tab",
          .name = "cmdA",
          .kind = ControlKind::Button,
          .variable = &MainframeVariables::VolumeZeroValue},
         "holds no variable"},
        {"name of a button", {.tab = "Tab", .name = "cmdOK", .kind = ControlKind::Label}, "used twice"},
    };
    for (const Case& c : cases) {
        const QStringList problems = problemsOf(std::span(&c.row, 1));
        // An empty problem text marks a sound row, which must report nothing.
        if (!*c.problem) {
            EXPECT_TRUE(problems.isEmpty()) << c.what << ": " << problems.join("; ").toStdString();
            continue;
        }
        // An ASSERT inside the loop ends the whole test at the first case that does not give
        // exactly one problem, so the later cases are not run.
        ASSERT_EQ(problems.size(), 1) << c.what << ": " << problems.join("; ").toStdString();
        EXPECT_TRUE(problems[0].contains(QString::fromLatin1(c.problem)))
            << c.what << ": " << problems[0].toStdString();
    }
}

// The frame row is referenced by its caption "A". The text box's labelName lblA and the label row
// lblA count as one name, which gives exactly one problem.
TEST(TableProblems, FramesAndLabelsShareTheNamespace) {
    const ControlRow rows[] = {
        {.tab = "Tab", .name = "freA", .kind = ControlKind::Frame, .caption = "A"},
        {.tab = "Tab",
         .frame = "A",
         .name = "txtA",
         .kind = ControlKind::TextBox,
         .labelName = "lblA",
         .variable = &MainframeVariables::HS,
         .rule = Rule::Standard},
        {.tab = "Tab", .frame = "A", .name = "lblA", .kind = ControlKind::Label},
    };
    const QStringList problems = problemsOf(rows);
    ASSERT_EQ(problems.size(), 1) << problems.join("; ").toStdString();
    EXPECT_EQ(problems[0], "lblA: name used twice");
}

} // namespace
