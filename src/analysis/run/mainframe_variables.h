#pragma once
// The analysis object's settings and run variables, generated from mainframe_variables.def: the
// plain struct that holds them, their ids, and a table describing each one (name, type, group,
// access, default routine) with a look-up by name that gives a variable's address and type, so
// dialogs and the profile store bind to variables by name without hand-written code per variable.
#include "platform/vbtext.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace mainframe {

enum class VarType : uint8_t { Integer, Double, String, Date, Boolean };

enum class SettingGroup : uint8_t {
    RunControlState,
    DataFileSettings,
    MainframeOptionSettings,
    PreLoadFilterSettings,
    AfterLoadFilterSettings,
    ChartRangeSettings,
    ChartLayoutSettings,
    ChartOverlaySettings,
    BackTestSettings,
    SortRankSettings,
    SignalEvaluatorFilterSettings,
    ContinouseTradingLogSettings,
    RWFTSettings,
    FocusListSettings,
    ProfileStartUpSettings,
    GameSettings,
    ResearchModelSettings,
    IndicatorSettings,
};

enum class Access : uint8_t { Public, Private };

// Which start-up routine gives the variable its start value.
enum class DefaultRoutine : uint8_t { Variable, Fixed, None };

// C++ type of each variable type: Integer and Boolean are 16-bit (Boolean holds -1 and 0),
// dates are day serials.
template <VarType T> struct CppType;
template <> struct CppType<VarType::Integer> { using type = int16_t; };
template <> struct CppType<VarType::Boolean> { using type = int16_t; };
template <> struct CppType<VarType::Double> { using type = double; };
template <> struct CppType<VarType::Date> { using type = vb::DateSerial; };
template <> struct CppType<VarType::String> { using type = QString; };

// Every variable of the table as a plain member; all start as 0, empty text or the zero date until
// a default routine or a profile sets them.
struct MainframeVariables {
#define PELMORA_VARIABLE(member, name, vtype, group, family, access, routine, def)                           \
    CppType<VarType::vtype>::type member{};
#include "analysis/run/mainframe_variables.def"
#undef PELMORA_VARIABLE
};

enum class VarId : uint16_t {
#define PELMORA_VARIABLE(member, name, vtype, group, family, access, routine, def) member,
#include "analysis/run/mainframe_variables.def"
#undef PELMORA_VARIABLE
};

using MemberPointer =
    std::variant<int16_t MainframeVariables::*, double MainframeVariables::*, QString MainframeVariables::*>;

struct VariableInfo {
    VarId id;
    const char* name;   // the variable's name in the files' single-byte encoding
    const char* member; // the C++ member name (ASCII)
    VarType type;
    SettingGroup group;
    const char* family; // indicator family within IndicatorSettings, else empty
    Access access;
    DefaultRoutine routine;
    MemberPointer pointer;
};

// A variable named by its member, for the tables that bind controls to variables, so a misspelt or
// removed variable fails to compile. Empty for a control that edits no variable.
class VariableBinding {
public:
    constexpr VariableBinding() = default;
    constexpr VariableBinding(int16_t MainframeVariables::*member) : member_(member) {}
    constexpr VariableBinding(double MainframeVariables::*member) : member_(member) {}
    constexpr VariableBinding(QString MainframeVariables::*member) : member_(member) {}
    constexpr explicit operator bool() const { return member_.has_value(); }
    // The bound variable's id in the table; std::nullopt when empty.
    std::optional<VarId> id() const;

private:
    std::optional<MemberPointer> member_;
};

// The whole table, in the order of mainframe_variables.def.
std::span<const VariableInfo> variableTable();
const VariableInfo& variableInfo(VarId id);
QString variableName(VarId id); // the name as text (single-byte decoded)

// A variable's address and type inside one MainframeVariables.
struct VariableRef {
    const VariableInfo* info = nullptr;
    int16_t* integer = nullptr; // Integer and Boolean
    double* real = nullptr;     // Double and Date
    QString* text = nullptr;    // String
    VarType type() const { return info->type; }
};
VariableRef variableRef(MainframeVariables& variables, VarId id);

struct ConstVariableRef {
    const VariableInfo* info = nullptr;
    const int16_t* integer = nullptr;
    const double* real = nullptr;
    const QString* text = nullptr;
    VarType type() const { return info->type; }
};
ConstVariableRef variableRef(const MainframeVariables& variables, VarId id);

// The lowest value a whole-number variable accepts where its 16 bits alone would allow less: a
// count that has no meaning below 0. Profiles and settings boxes refuse a value under it like one
// outside 16 bits; std::nullopt where the type's range is the only limit.
std::optional<int16_t> lowestAccepted(VarId id);

// Look-up by the variable's exact name ("ChannelLinienStärke", case-sensitive) or by its C++ member
// name ("ChannelLinienStaerke").
std::optional<VarId> findVariable(const QString& name);
std::optional<VariableRef> variableByName(MainframeVariables& variables, const QString& name);

// The start values that DefaultValuesVariableCalculation and DefaultValuesFixQuintaroCalculation
// assign, without their status messages.
void assignVariableDefaults(MainframeVariables& variables);
void assignFixedDefaults(MainframeVariables& variables);

} // namespace mainframe
