#pragma once
// The on/off switches of the indicator families, read from the settings variables table
// (mainframe_variables.def) rather than kept by hand: a family added to the table is covered
// without an edit here.
//
// A family switch is a whole-number variable (Integer or Boolean) of the indicator settings that
// belongs to a family and whose name makes it a switch: a name ending in "OnOff" (or "OnOff" and
// one digit: the centred channel's "ChannelWeightedOnOff2"), a name that begins or ends with
// "Calculate" ("CalculateCH1", "TBC1Calculate"), or a chart part's name ending in "ChartIndicator".
// Switches of one drawn line are not family switches: their names hold "Draw" ("DrawRSIOnOff",
// "BollingerDrawUpperBandOnOff", "TBCDrawChannelRiskOscilatorOnOff") or "Paint" ("UDTPaintUpsOnOff").
// Spans, levels and counts ("TBC2AverageSPAN", "StochaistikK") match none of these names.
//
// A family switch belongs to the family's trading systems when its name names them ("STS",
// "StaticTrading", "TradingSys"), otherwise to its indicator (its chart part or a calculation).
#include "analysis/run/mainframe_variables.h"
#include <algorithm>
#include <cstdint>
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

namespace detail {
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool namesASwitch(std::string_view name) {
    if (name.ends_with("OnOff")) return true;
    if (name.size() > 5 && isDigit(name.back()) && name.substr(0, name.size() - 1).ends_with("OnOff"))
        return true;
    if (name.starts_with("Calculate") || name.ends_with("Calculate")) return true;
    return name.ends_with("ChartIndicator");
}
inline bool namesADrawing(std::string_view name) {
    return name.find("Draw") != std::string_view::npos || name.find("Paint") != std::string_view::npos;
}
inline bool namesSystems(std::string_view name) {
    for (std::string_view word : {"STS", "StaticTrading", "TradingSys"})
        if (name.find(word) != std::string_view::npos) return true;
    return false;
}
} // namespace detail

inline bool isFamilySwitch(const VariableInfo& v) {
    if (v.group != SettingGroup::IndicatorSettings) return false;
    if (v.type != VarType::Integer && v.type != VarType::Boolean) return false;
    if (std::string_view(v.family).empty()) return false;
    const std::string_view name = v.member;
    return detail::namesASwitch(name) && !detail::namesADrawing(name);
}

inline SwitchPart switchPart(const VariableInfo& v) {
    return detail::namesSystems(v.member) ? SwitchPart::Systems : SwitchPart::Indicator;
}

// Every family switch, in the order of the table.
inline std::vector<FamilySwitch> familySwitches() {
    std::vector<FamilySwitch> out;
    for (const VariableInfo& v : variableTable())
        if (isFamilySwitch(v)) out.push_back({&v, switchPart(v)});
    return out;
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
