#pragma once
// The on/off switches of the indicator families, as a run with "everything on" sets them (tests and
// benchmarks). They are taken from what is declared, never from the variables' names:
// - the switches the families' rows of the main control name (indicator and systems), and
// - kFurtherFamilySwitches: the family switches of the settings that no row names (a channel's second
//   and third calculation or a second chart part that the family's step reads itself, a systems
//   switch that the family's systems do not test).
// Only switches of the indicator settings that belong to a family count: the chart overlays' rows
// name switches of the chart settings, which are not family switches.
#include "analysis/control/main_control.h"
#include "analysis/run/mainframe_variables.h"
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace mainframe {

enum class SwitchPart : uint8_t { Indicator, Systems };

struct FamilySwitch {
    const VariableInfo* variable = nullptr;
    SwitchPart part = SwitchPart::Indicator;
    std::string_view family() const { return variable->family; }
    std::string_view member() const { return variable->member; }
};

// A family switch that no row names, with the part of the family it switches.
struct FurtherFamilySwitch {
    SettingSwitch member;
    SwitchPart part;
};

// Set on with the rest so that an "everything on" run switches every family switch of the settings,
// including those no run reads.
inline constexpr FurtherFamilySwitch kFurtherFamilySwitches[] = {
    // Calculations and chart parts the family's step or a chain step reads itself.
    {&MainframeVariables::SeasonalPatternChartIndicatorOnOff, SwitchPart::Indicator},
    {&MainframeVariables::UpDownPatternDetectorOnOff, SwitchPart::Indicator},
    {&MainframeVariables::ChannelWeightedOnOff2, SwitchPart::Indicator},
    {&MainframeVariables::ChannelWeightedOnOff3, SwitchPart::Indicator},
    {&MainframeVariables::CalculateCH1, SwitchPart::Indicator},
    {&MainframeVariables::CalculateCH2, SwitchPart::Indicator},
    {&MainframeVariables::CalculateCH3, SwitchPart::Indicator},
    {&MainframeVariables::DeltaWMAOnOff, SwitchPart::Indicator},
    {&MainframeVariables::DeltaWMASpecialSmoothedOnOff, SwitchPart::Indicator},
    {&MainframeVariables::KeltnerDifferencOscilatorOnOff, SwitchPart::Indicator},
    {&MainframeVariables::LinearRegressionOscilatorByTovrinSmoothOnOff, SwitchPart::Indicator},
    {&MainframeVariables::SpecialSmoothCalculationOnOff, SwitchPart::Indicator},
    {&MainframeVariables::MFISpecialSmoothCalculationOnOff, SwitchPart::Indicator},
    {&MainframeVariables::CalculateStaticLongSignalMAWOnOff, SwitchPart::Indicator},
    {&MainframeVariables::CalculateStaticShortSignalMAWOnOff, SwitchPart::Indicator},
    {&MainframeVariables::ChannelTVC2OnOff, SwitchPart::Indicator},
    {&MainframeVariables::ChannelTVC3OnOff, SwitchPart::Indicator},
    {&MainframeVariables::TBC2Calculate, SwitchPart::Indicator},
    // Systems switches of the settings that the family's systems do not test (they run without it,
    // or the run trades none of them), or that switch a second set of systems.
    {&MainframeVariables::CCIStaticTradingSystemOnOff, SwitchPart::Systems},
    {&MainframeVariables::HTSTSOnOff, SwitchPart::Systems},
    {&MainframeVariables::KCStaticTradingSystemOnOff, SwitchPart::Systems},
    {&MainframeVariables::MACDStaticTradingSystemOnOff, SwitchPart::Systems},
    {&MainframeVariables::MFIStaticTradingSignalsOnOff, SwitchPart::Systems},
    {&MainframeVariables::TODSWVStaticTradingSystemtOnOff, SwitchPart::Systems},
    {&MainframeVariables::OTFDynamicTradingSys1OnOff, SwitchPart::Systems},
    {&MainframeVariables::OBMStaticTradingSystemOnOff, SwitchPart::Systems},
    {&MainframeVariables::PVTStaticTradingSignalsOnOff, SwitchPart::Systems},
    {&MainframeVariables::STOFStaticTradingSignalsOnOff, SwitchPart::Systems},
    {&MainframeVariables::VCStaticTradingSystemOnOff, SwitchPart::Systems},
    {&MainframeVariables::VAPStaticTradingSystemOnOff, SwitchPart::Systems},
    {&MainframeVariables::VPTStaticTradingSignalsOnOff, SwitchPart::Systems},
    {&MainframeVariables::WRPStaticTradingSystemOnOff, SwitchPart::Systems},
};

namespace detail {

// The table entry of every whole-number settings member, found by the member's address in one
// settings object.
inline const VariableInfo* variableOf(SettingSwitch member) {
    static const std::unique_ptr<const MainframeVariables> probe = std::make_unique<MainframeVariables>();
    const int16_t* address = &((*probe).*member);
    for (const VariableInfo& v : variableTable())
        if (variableRef(*probe, v.id).integer == address) return &v;
    return nullptr;
}

inline bool isFamilySwitch(const VariableInfo* v) {
    return v && v->group == SettingGroup::IndicatorSettings && !std::string_view(v->family).empty() &&
           (v->type == VarType::Integer || v->type == VarType::Boolean);
}

inline std::vector<FamilySwitch> collectFamilySwitches() {
    std::vector<FamilySwitch> declared;
    const auto add = [&declared](SettingSwitch member, SwitchPart part) {
        const VariableInfo* v = member ? variableOf(member) : nullptr;
        if (!isFamilySwitch(v)) return;
        if (std::none_of(declared.begin(), declared.end(),
                         [v](const FamilySwitch& s) { return s.variable == v; }))
            declared.push_back({v, part});
    };
    for (std::span<const FamilyEntry> table : {familyEntries(), unchainedFamilies()})
        for (const FamilyEntry& row : table) {
            add(row.indicatorSwitch, SwitchPart::Indicator);
            add(row.systemsSwitch, SwitchPart::Systems);
        }
    for (const FurtherFamilySwitch& s : kFurtherFamilySwitches)
        add(s.member, s.part);
    // In the order of the variables table.
    std::vector<FamilySwitch> out;
    for (const VariableInfo& v : variableTable())
        for (const FamilySwitch& s : declared)
            if (s.variable == &v) out.push_back(s);
    return out;
}

} // namespace detail

// Every family switch, in the order of the variables table.
inline std::vector<FamilySwitch> familySwitches() {
    static const std::vector<FamilySwitch> all = detail::collectFamilySwitches();
    return all;
}

// The families that have switches, each once, in the order of their first switch in the table.
inline std::vector<std::string_view> switchedFamilies() {
    std::vector<std::string_view> out;
    for (const FamilySwitch& s : familySwitches())
        if (std::find(out.begin(), out.end(), s.family()) == out.end()) out.push_back(s.family());
    return out;
}

// Sets each of `switches` on (1, or -1 for a Boolean) or off (0).
inline void setSwitches(MainframeVariables& variables, std::span<const FamilySwitch> switches, bool on) {
    for (const FamilySwitch& s : switches) {
        int16_t* value = variableRef(variables, s.variable->id).integer;
        *value = !on ? 0 : s.variable->type == VarType::Boolean ? -1 : 1;
    }
}

// Every family switch on (or off).
inline void setEveryFamilySwitch(MainframeVariables& variables, bool on) {
    setSwitches(variables, familySwitches(), on);
}

} // namespace mainframe
