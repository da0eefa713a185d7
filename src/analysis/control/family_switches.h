#pragma once
// The on/off switches of the indicator families, as a run with "everything on" sets them (tests and
// benchmarks). They are taken from what is declared, never from the variables' names:
// - the switches the families' rows of the main control name (indicator, systems and the further
//   switches of the family's settings that its step reads itself or that nothing reads), and
// - kRowlessFamilySwitches: the family switches of the settings that belong to no row.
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

struct FamilySwitch {
    const VariableInfo* variable = nullptr;
    SwitchPart part = SwitchPart::Indicator;
    std::string_view family() const { return variable->family; }
    std::string_view member() const { return variable->member; }
};

// Set on with the rest so that an "everything on" run switches every family switch of the settings,
// including those no run reads. A family switch of a row's family belongs in the row
// (FamilyEntry::furtherSwitches); these belong to no row: a chain step around the families reads the
// seasonal pattern's, and no step runs the up-down pattern detector or the static trading signal
// indicator.
inline constexpr FurtherSwitch kRowlessFamilySwitches[] = {
    {&MainframeVariables::SeasonalPatternChartIndicatorOnOff, SwitchPart::Indicator},
    {&MainframeVariables::UpDownPatternDetectorOnOff, SwitchPart::Indicator},
    {&MainframeVariables::CalculateStaticLongSignalMAWOnOff, SwitchPart::Indicator},
    {&MainframeVariables::CalculateStaticShortSignalMAWOnOff, SwitchPart::Indicator},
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
            for (const FurtherSwitch& s : row.furtherSwitches)
                add(s.member, s.part);
        }
    for (const FurtherSwitch& s : kRowlessFamilySwitches)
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
