#pragma once
// A family's row of the main control chain: what the chain needs to run the family. Each family
// defines its row in its own file (families::<name>Row); families/family_list.def names the rows in
// chain order and the main control collects them (mainframe::familyEntries()).
#include "analysis/run/mainframe_variables.h"
#include <cstdint>
#include <span>

class QuintaroAnalysis;

namespace mainframe {

using FamilyEntryFunction = void (*)(QuintaroAnalysis&);
// A whole-number member of the settings that switches a part of a family on (not 0) or off.
using SettingSwitch = int16_t MainframeVariables::*;

enum class SwitchPart : uint8_t { Indicator, Systems };

// A switch of the family's settings that its two switches below do not cover (a second or third
// calculation or chart part that its step reads itself, a systems switch that its systems do not
// test), with the part of the family it switches.
struct FurtherSwitch {
    SettingSwitch member;
    SwitchPart part;
};

struct FamilyEntry {
    const char* entry;  // the entry's name ("MovingAverageSimpleMainControl")
    const char* family; // what it computes ("simple moving-average family")
    const char* owner;  // where it is built ("families/trend")
    // The chart step (or the study's whole calculation). It reads its indicator switch itself,
    // since its calculation takes the switch as an argument; nullptr: the family has none.
    FamilyEntryFunction chart;
    SettingSwitch indicatorSwitch; // nullptr: the step has no switch of its own
    // Runs the family's systems table (the rows it dispatches, in table order); nullptr: the run
    // trades none of them.
    FamilyEntryFunction systems;
    SettingSwitch systemsSwitch; // the systems run only while it is not 0; nullptr: always
    // Switched on with the two above wherever a test or benchmark switches the family on, so that
    // what runs only behind one of them is run too.
    std::span<const FurtherSwitch> furtherSwitches = {};
};

// One pass of a family: its chart step, then its systems.
void runFamily(QuintaroAnalysis& mf, const FamilyEntry& family);
// The family's systems alone, in a pass of their own: nothing while the systems switch is 0.
void runFamilySystems(QuintaroAnalysis& mf, const FamilyEntry& family);

} // namespace mainframe
