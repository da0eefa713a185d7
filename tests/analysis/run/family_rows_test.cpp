// The rows of the chain's table and of the families it never runs, checked by what each row must be
// rather than against a second copy of the table, so that a family added to the table is checked
// with the others: a row that names another family's step, runner or switch, a swapped switch or a
// lost systems runner shows here.
#include "analysis/control/family_switches.h"
#include "analysis/control/main_control.h"
#include "analysis/run/mainframe_variables.h"
#include "analysis/run/quintaro_analysis.h"
#include "headless_analysis.h"
#include "platform/dialogs.h"
#include "platform/picture_box.h"
#include "test_support.h"
#include <QImage>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace mainframe;

namespace {

// Every row of both tables.
std::vector<const FamilyEntry*> everyRow() {
    std::vector<const FamilyEntry*> rows;
    for (std::span<const FamilyEntry> table : {familyEntries(), unchainedFamilies()})
        for (const FamilyEntry& row : table)
            rows.push_back(&row);
    return rows;
}

// The settings entry of a whole-number member.
const VariableInfo* variableOf(SettingSwitch member) {
    for (const VariableInfo& v : variableTable())
        if (const auto* p = std::get_if<int16_t MainframeVariables::*>(&v.pointer); p && *p == member)
            return &v;
    return nullptr;
}

// A switch on as its settings entry counts on (-1 for a Boolean), or off.
void setSwitch(MainframeVariables& variables, SettingSwitch member, bool on) {
    const VariableInfo* v = variableOf(member);
    variables.*member = !on ? 0 : v && v->type == VarType::Boolean ? -1 : 1;
}

TEST(FamilyRows, EachIsNamedOnceAndBuiltInAFolderOfTheAnalysis) {
    const std::set<std::string_view> folders = {"chart",
                                                "run",
                                                "families/trend",
                                                "families/channels",
                                                "families/momentum",
                                                "families/oscillators",
                                                "families/volume",
                                                "families/research"};
    std::map<std::string_view, int> entries;
    for (const FamilyEntry* row : everyRow()) {
        SCOPED_TRACE(row->entry);
        EXPECT_EQ(++entries[row->entry], 1) << "a second row of that name";
        EXPECT_STRNE(row->family, "");
        EXPECT_TRUE(folders.contains(row->owner)) << row->owner;
    }
}

// A row that names another row's step, runner or switch runs or switches that family twice (and a
// row whose two switches are one member has lost one of them).
TEST(FamilyRows, NoTwoNameTheSameStepSystemsRunnerOrSwitch) {
    std::map<FamilyEntryFunction, const char*> steps, runners;
    std::vector<std::pair<SettingSwitch, const char*>> switches; // member pointers have no order
    for (const FamilyEntry* row : everyRow()) {
        SCOPED_TRACE(row->entry);
        if (row->chart) {
            const auto [at, added] = steps.emplace(row->chart, row->entry);
            EXPECT_TRUE(added) << "its step is " << at->second << "'s";
        }
        if (row->systems) {
            const auto [at, added] = runners.emplace(row->systems, row->entry);
            EXPECT_TRUE(added) << "its systems runner is " << at->second << "'s";
        }
        for (SettingSwitch member : {row->indicatorSwitch, row->systemsSwitch}) {
            if (!member) continue;
            const auto at = std::find_if(switches.begin(), switches.end(),
                                         [member](const auto& named) { return named.first == member; });
            EXPECT_EQ(at, switches.end()) << "a switch of " << at->second;
            switches.emplace_back(member, row->entry);
        }
    }
}

// A family's two switches are settings of that one family; in the chain, its systems have a switch
// exactly when they have a runner (a runner without one would trade on every file, a switch without
// one would switch nothing).
TEST(FamilyRows, EachFamilysSwitchesAreItsOwnAndItsSystemsHaveOneWhereTheChainRunsThem) {
    for (const FamilyEntry* row : everyRow()) {
        SCOPED_TRACE(row->entry);
        for (SettingSwitch member : {row->indicatorSwitch, row->systemsSwitch}) {
            if (member) {
                EXPECT_NE(variableOf(member), nullptr) << "a switch outside the settings table";
            }
        }
        if (row->indicatorSwitch && row->systemsSwitch && variableOf(row->indicatorSwitch) &&
            variableOf(row->systemsSwitch)) {
            EXPECT_STREQ(variableOf(row->indicatorSwitch)->family, variableOf(row->systemsSwitch)->family)
                << variableOf(row->indicatorSwitch)->member << " and "
                << variableOf(row->systemsSwitch)->member;
        }
    }
    for (const FamilyEntry& row : familyEntries())
        EXPECT_EQ(row.systems == nullptr, row.systemsSwitch == nullptr) << row.entry;
}

// A row's chart step reads the row's indicator switch: with every other switch on and that one off it
// shows and draws nothing; with that one alone on it shows its texts or draws. A row holding another
// family's step, or its systems switch where its indicator switch belongs, fails one of the two.
class FamilyRowSteps : public ProgramFolderTest {
protected:
    FamilyRowSteps() {
        listPriceFiles(*mf, folder.path(), {{"AAA.csv", wavyPriceFile(300, 0)}});
        mf->aFileName = "AAA.csv";
        mf->CurrentPriceFilePath = mf->HistoricDataFolderVSQT + mf->aFileName;
        mf->ErrorFileName = folder.path() + "/errors.log";
        setEveryFamilySwitch(*mf, false);
        MainControl(*mf);
    }

    std::vector<PictureBox*> screens() {
        return {&mf->ScreenMain, &mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2};
    }

    // Whether `row`'s chart step, with every switch as set, shows a text or draws on a cleared screen.
    bool stepDoesSomething(const FamilyEntry& row) {
        std::vector<QImage> cleared;
        for (PictureBox* s : screens()) {
            s->cls();
            cleared.push_back(s->image().copy());
        }
        reporter.shown.clear();
        row.chart(*mf);
        bool drawn = false;
        for (size_t k = 0; k < cleared.size(); ++k)
            drawn = drawn || screens()[k]->image() != cleared[k];
        return drawn || !reporter.shown.isEmpty();
    }

    // Every switch a row names, the chart overlays' too, and the further family switches.
    void setEverySwitch(bool on) {
        setEveryFamilySwitch(*mf, on);
        for (const FamilyEntry* row : everyRow())
            for (SettingSwitch member : {row->indicatorSwitch, row->systemsSwitch})
                if (member) setSwitch(*mf, member, on);
    }

    ScopedScriptedDialogs dialogs;
    RecordingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
    QuintaroAnalysis* mf = analysis.get();
};

TEST_F(FamilyRowSteps, EachChartStepRunsOnlyWhileItsRowsIndicatorSwitchIsOn) {
    int checked = 0;
    for (const FamilyEntry* row : everyRow()) {
        if (!row->chart || !row->indicatorSwitch) continue;
        SCOPED_TRACE(row->entry);
        setEverySwitch(true);
        setSwitch(*mf, row->indicatorSwitch, false);
        EXPECT_FALSE(stepDoesSomething(*row)) << "it ran with its switch off";
        setEverySwitch(false);
        setSwitch(*mf, row->indicatorSwitch, true);
        EXPECT_TRUE(stepDoesSomething(*row)) << "it did nothing with its switch on";
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

} // namespace
