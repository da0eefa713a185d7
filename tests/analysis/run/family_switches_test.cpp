// The family switches that the families' rows and the list of switches of no row declare: the
// switches of every family's chart part, calculations and systems, and none of the drawing switches,
// spans or switches of other settings groups.
#include "analysis/control/family_switches.h"
#include "analysis/control/main_control.h"
#include "analysis/run/mainframe_variables.h"
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>

namespace {

using mainframe::FamilySwitch;
using mainframe::SwitchPart;

const FamilySwitch* findSwitch(const std::vector<FamilySwitch>& switches, std::string_view member) {
    for (const FamilySwitch& s : switches)
        if (s.member() == member) return &s;
    return nullptr;
}

TEST(FamilySwitches, HoldTheSwitchesOfChartPartsCalculationsAndSystems) {
    const std::vector<FamilySwitch> switches = mainframe::familySwitches();
    const struct {
        const char* member;
        SwitchPart part;
    } cases[] = {
        {"CalculateCH1", SwitchPart::Indicator},
        {"CalculateCH2", SwitchPart::Indicator},
        {"CalculateCH3", SwitchPart::Indicator},
        {"TBC1Calculate", SwitchPart::Indicator},
        {"TBC2Calculate", SwitchPart::Indicator},
        {"TBCSTSOnOff", SwitchPart::Systems},
        {"ChannelWeightedOnOff2", SwitchPart::Indicator},
        {"ChandleStickRatioChartIndicator", SwitchPart::Indicator},
        {"CalculateStaticLongSignalMAWOnOff", SwitchPart::Indicator},
        {"KSTOnOff", SwitchPart::Indicator},
        {"DiverseSTSOnOff", SwitchPart::Systems},
        {"OTFDynamicTradingSys1OnOff", SwitchPart::Systems},
        {"CoppockStaticTradingSignalsOnOff", SwitchPart::Systems},
        {"TODSWVStaticTradingSystemtOnOff", SwitchPart::Systems},
        // the trend families
        {"MovingAvergeSimpleChartIndicatorOnOff", SwitchPart::Indicator},
        {"SMAStaticTradingSystemOnOff", SwitchPart::Systems},
        {"ExponentionellerMovingAverageChartIndicatorOnOff", SwitchPart::Indicator},
        {"EMAStaticTradingSystemOnOff", SwitchPart::Systems},
        {"MovingAverageWeightedChartIndicatorOnOff", SwitchPart::Indicator},
        {"MAWSTSOnOff", SwitchPart::Systems},
        {"OHLCIDBWMAChartIndicatorOnOff", SwitchPart::Indicator},
        {"FRAMASTSOnOff", SwitchPart::Systems},
        {"TrendSlopeChartIndicatorOnOff", SwitchPart::Indicator},
        {"MAWSpectrumStaticTradingSystemOnOff", SwitchPart::Systems},
        {"MACDStaticTradingSystemOnOff", SwitchPart::Systems},
    };
    for (const auto& c : cases) {
        const FamilySwitch* s = findSwitch(switches, c.member);
        ASSERT_NE(s, nullptr) << c.member;
        EXPECT_EQ(s->part, c.part) << c.member;
        EXPECT_FALSE(s->family().empty()) << c.member;
    }
    EXPECT_EQ(findSwitch(switches, "TBC1Calculate")->family(), "Volatility channel");
}

TEST(FamilySwitches, LeaveOutDrawingSwitchesValuesAndOtherGroups) {
    const std::vector<FamilySwitch> switches = mainframe::familySwitches();
    for (const char* member :
         {// one drawn line
          "DrawMACDLaggerOnOff", "BollingerDrawUpperBandOnOff", "TBCDrawChannelRiskOscilatorOnOff",
          "UDTPaintUpsOnOff", "DrawTheInnerChannelLine", "DrawTrueRange", "DrawGVIUpGap",
          "DrawMovingAverageSimpleSTSSignalOnOff",
          // spans, counts and values
          "MASpecNo2RunFrom", "StochaistikK", "TBC2AverageSPAN", "SRSITimeSpan", "FFTFrequencyCutOffValue",
          "TBC1AverageSPAN", "PriceTimesVolumeResultFile",
          // switches of other settings groups
          "DrawStaticTradingSignalsOnOff", "DrawEquityLineOnOff", "ALPDVolumeFilterOnOff",
          "ContinousTradingLogDisplayOnOff", "PeriodenToAnalyseOnOff", "CalculateCloseOnOff"})
        EXPECT_EQ(findSwitch(switches, member), nullptr) << member;
}

// A span or level read as a switch would start at some other value than off or on.
TEST(FamilySwitches, EveryOneStartsOffOrOn) {
    auto defaults = std::make_unique<mainframe::MainframeVariables>();
    mainframe::assignVariableDefaults(*defaults);
    for (const FamilySwitch& s : mainframe::familySwitches()) {
        const int16_t value = *mainframe::variableRef(*defaults, s.variable->id).integer;
        EXPECT_TRUE(value == 0 || value == 1) << s.member() << " starts at " << value;
    }
}

// What the variables table says of a family's switches. It gives each setting its group, its family,
// its type and its start, and nothing of what it switches but its name: a switch is a whole-number
// setting of a family of the indicator settings that starts off or on (a span, a count or a level
// starts at a value of its own), except the switches that only show or hide a drawn line, whose names
// say "Draw" (the up-down ticks' bars: "Paint"). Those are no family switches: an "everything on" run
// leaves each as the settings have it.
bool isSwitchOfAFamily(const mainframe::VariableInfo& v, const mainframe::MainframeVariables& defaults) {
    if (v.group != mainframe::SettingGroup::IndicatorSettings || std::string_view(v.family).empty())
        return false;
    if (v.type != mainframe::VarType::Integer && v.type != mainframe::VarType::Boolean) return false;
    const int16_t start = *mainframe::variableRef(defaults, v.id).integer;
    if (start != 0 && start != (v.type == mainframe::VarType::Boolean ? -1 : 1)) return false;
    const std::string_view name = v.member;
    return name.find("Draw") == std::string_view::npos && name.find("Paint") == std::string_view::npos;
}

// A switch of a family that no row names (indicatorSwitch, systemsSwitch, furtherSwitches) and that is
// not in kRowlessFamilySwitches is left out of every "everything on" test and benchmark, and no
// family-table case runs what it switches, without a word: each switch of the variables table is
// declared, and nothing else is.
TEST(FamilySwitches, AreEverySwitchOfTheFamiliesInTheVariablesTable) {
    auto defaults = std::make_unique<mainframe::MainframeVariables>();
    mainframe::assignVariableDefaults(*defaults);
    const std::vector<FamilySwitch> declared = mainframe::familySwitches();
    for (const mainframe::VariableInfo& v : mainframe::variableTable()) {
        if (!isSwitchOfAFamily(v, *defaults)) continue;
        EXPECT_NE(findSwitch(declared, v.member), nullptr)
            << v.member << " (" << v.family
            << ") is declared nowhere: name it in its family's row or, where no row runs what it "
               "switches, in kRowlessFamilySwitches";
    }
    for (const FamilySwitch& s : declared)
        EXPECT_TRUE(isSwitchOfAFamily(*s.variable, *defaults))
            << s.member() << " (" << s.family()
            << ") is declared, but by the variables table it is no switch (it draws, or starts neither off "
               "nor on)";
}

// A family whose switches neither its row nor the further list declares would be left out of every
// "everything on" run.
TEST(FamilySwitches, EveryFamilyOfTheIndicatorSettingsHasOne) {
    std::set<std::string> families;
    for (const mainframe::VariableInfo& v : mainframe::variableTable())
        if (v.group == mainframe::SettingGroup::IndicatorSettings && *v.family) families.insert(v.family);
    ASSERT_GT(families.size(), 50u);
    const std::vector<std::string_view> switched = mainframe::switchedFamilies();
    for (const std::string& family : families)
        EXPECT_NE(std::find(switched.begin(), switched.end(), family), switched.end()) << family;
    EXPECT_EQ(switched.size(), families.size());
}

// A further switch (a row's or one of no row) outside the indicator settings' family switches would be
// dropped without a word, and one declared twice could be given a different part or be switched by the
// wrong family's tests.
TEST(FamilySwitches, EveryFurtherSwitchIsKeptWithItsPartAndDeclaredOnce) {
    const std::vector<FamilySwitch> switches = mainframe::familySwitches();
    auto variables = std::make_unique<mainframe::MainframeVariables>();
    const auto addressOf = [&](mainframe::SettingSwitch member) { return &((*variables).*member); };
    std::vector<mainframe::FurtherSwitch> further(std::begin(mainframe::kRowlessFamilySwitches),
                                                  std::end(mainframe::kRowlessFamilySwitches));
    std::multiset<const int16_t*> declared;
    for (std::span<const mainframe::FamilyEntry> table :
         {mainframe::familyEntries(), mainframe::unchainedFamilies()})
        for (const mainframe::FamilyEntry& row : table) {
            for (mainframe::SettingSwitch named : {row.indicatorSwitch, row.systemsSwitch})
                if (named) declared.insert(addressOf(named));
            further.insert(further.end(), row.furtherSwitches.begin(), row.furtherSwitches.end());
        }
    for (const mainframe::FurtherSwitch& s : further)
        declared.insert(addressOf(s.member));
    ASSERT_GT(further.size(), std::size(mainframe::kRowlessFamilySwitches));

    for (const mainframe::FurtherSwitch& s : further) {
        const auto kept = std::find_if(switches.begin(), switches.end(), [&](const FamilySwitch& k) {
            return mainframe::variableRef(*variables, k.variable->id).integer == addressOf(s.member);
        });
        ASSERT_NE(kept, switches.end());
        EXPECT_EQ(kept->part, s.part) << kept->member();
        EXPECT_EQ(declared.count(addressOf(s.member)), 1u) << kept->member();
    }
}

TEST(FamilySwitches, SwitchingEverythingOnSetsTheSwitchesAndNothingElse) {
    auto before = std::make_unique<mainframe::MainframeVariables>();
    mainframe::assignVariableDefaults(*before);
    auto after = std::make_unique<mainframe::MainframeVariables>(*before);
    mainframe::setEveryFamilySwitch(*after, true);

    const std::vector<FamilySwitch> switches = mainframe::familySwitches();
    for (const mainframe::VariableInfo& v : mainframe::variableTable()) {
        const auto was = mainframe::variableRef(std::as_const(*before), v.id);
        const auto is = mainframe::variableRef(std::as_const(*after), v.id);
        if (findSwitch(switches, v.member)) {
            EXPECT_EQ(*is.integer, 1) << v.member;
        } else if (was.integer) {
            EXPECT_EQ(*is.integer, *was.integer) << v.member;
        } else if (was.real) {
            EXPECT_EQ(*is.real, *was.real) << v.member;
        } else {
            EXPECT_EQ(*is.text, *was.text) << v.member;
        }
    }
    mainframe::setEveryFamilySwitch(*after, false);
    for (const FamilySwitch& s : switches)
        EXPECT_EQ(*mainframe::variableRef(*after, s.variable->id).integer, 0) << s.member();
}

} // namespace
