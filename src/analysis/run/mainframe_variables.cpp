/*
 * Builds a compile-time table of every variable's metadata and member pointer from the same list
 * that defines the MainframeVariables members and the VarId enumerators, and answers look-ups
 * against it. An id indexes the table directly, and a static_assert checks that this holds. A name
 * resolves through a hash built on first use, which maps both the file-encoded name and the member
 * name to an id. makeRef visits an entry's stored member pointer to turn an id and one
 * MainframeVariables object into typed pointers. The two default routines assign start values
 * straight from the list, each only for the entries marked with its routine.
 */
#include "analysis/run/mainframe_variables.h"
#include <QHash>
#include <type_traits>

namespace mainframe {
namespace {

// Each expansion of the list adds one entry. The VarId enumerators come from the same list in the
// same order, so an entry's position equals its id.
constexpr VariableInfo kTable[] = {
#define PELMORA_VARIABLE(member, name, vtype, group, family, access, routine, def)                           \
    {VarId::member,                                                                                          \
     name,                                                                                                   \
     #member,                                                                                                \
     VarType::vtype,                                                                                         \
     SettingGroup::group,                                                                                    \
     family,                                                                                                 \
     Access::access,                                                                                         \
     DefaultRoutine::routine,                                                                                \
     MemberPointer(&MainframeVariables::member)},
#include "analysis/run/mainframe_variables.def"
#undef PELMORA_VARIABLE
};

// Checks at compile time that entry i has id i, so variableInfo can index the array by id without
// a search. A reordered or missing entry stops the build at the static_assert.
constexpr bool idsMatchPositions() {
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        if (static_cast<std::size_t>(kTable[i].id) != i) return false;
    return true;
}
static_assert(idsMatchPositions());

// Built once, on the first call. Both keys of every variable go into one hash, and the names are
// decoded as Latin-1 from their single-byte form. If two variables shared a key, QHash::insert
// would keep only the later id.
const QHash<QString, VarId>& nameIndex() {
    static const QHash<QString, VarId> index = [] {
        QHash<QString, VarId> h;
        for (const VariableInfo& v : kTable) {
            h.insert(QString::fromLatin1(v.name), v.id);
            h.insert(QString::fromLatin1(v.member), v.id);
        }
        return h;
    }();
    return index;
}

} // namespace

std::span<const VariableInfo> variableTable() {
    return kTable;
}

// There is no range check: id must be one of the enumerators, and the static_assert ties each
// enumerator to a valid index.
const VariableInfo& variableInfo(VarId id) {
    return kTable[static_cast<std::size_t>(id)];
}

QString variableName(VarId id) {
    return QString::fromLatin1(variableInfo(id).name);
}

namespace {
// Serves both overloads. Variables is MainframeVariables or its const form, so the address's
// pointee carries the const, which remove_cv strips before the type test. Only one of integer,
// real and text is set, chosen by the member pointer's type: int16_t, double, or anything else
// (QString). info points into the static table, so it stays valid.
template <class Ref, class Variables> Ref makeRef(Variables& variables, VarId id) {
    const VariableInfo& info = variableInfo(id);
    Ref ref;
    ref.info = &info;
    std::visit(
        [&](auto pointer) {
            auto* address = &(variables.*pointer);
            using T = std::remove_cv_t<std::remove_pointer_t<decltype(address)>>;
            if constexpr (std::is_same_v<T, int16_t>)
                ref.integer = address;
            else if constexpr (std::is_same_v<T, double>)
                ref.real = address;
            else
                ref.text = address;
        },
        info.pointer);
    return ref;
}
} // namespace

VariableRef variableRef(MainframeVariables& variables, VarId id) {
    return makeRef<VariableRef>(variables, id);
}

ConstVariableRef variableRef(const MainframeVariables& variables, VarId id) {
    return makeRef<ConstVariableRef>(variables, id);
}

// Only GridLineNumbers has a floor above its type's minimum; every other id gives nullopt.
std::optional<int16_t> lowestAccepted(VarId id) {
    switch (id) {
    case VarId::GridLineNumbers:
        return 0;
    default:
        return std::nullopt;
    }
}

// Exact, case-sensitive match on either key; an unknown name gives nullopt.
std::optional<VarId> findVariable(const QString& name) {
    const auto it = nameIndex().constFind(name);
    if (it == nameIndex().constEnd()) return std::nullopt;
    return *it;
}

// Linear scan of the table. Two variants compare equal only when they hold the same alternative
// and the same member pointer, so the first entry for that member is returned.
std::optional<VarId> VariableBinding::id() const {
    if (!member_) return std::nullopt;
    for (const VariableInfo& info : variableTable())
        if (info.pointer == *member_) return info.id;
    return std::nullopt;
}

std::optional<VariableRef> variableByName(MainframeVariables& variables, const QString& name) {
    const std::optional<VarId> id = findVariable(name);
    if (!id) return std::nullopt;
    return variableRef(variables, *id);
}

// Re-expands the list, and each if constexpr compares two enumerators known at compile time, so
// only entries marked Variable assign their def. Outside a template the discarded branch is still
// type-checked, so every entry's def must be assignable to its member.
void assignVariableDefaults(MainframeVariables& variables) {
#define PELMORA_VARIABLE(member, name, vtype, group, family, access, routine, def)                           \
    if constexpr (DefaultRoutine::routine == DefaultRoutine::Variable) variables.member = def;
#include "analysis/run/mainframe_variables.def"
#undef PELMORA_VARIABLE
}

// Same pattern for Fixed entries. Entries marked None are assigned by neither routine and keep
// their zero start until a profile sets them.
void assignFixedDefaults(MainframeVariables& variables) {
#define PELMORA_VARIABLE(member, name, vtype, group, family, access, routine, def)                           \
    if constexpr (DefaultRoutine::routine == DefaultRoutine::Fixed) variables.member = def;
#include "analysis/run/mainframe_variables.def"
#undef PELMORA_VARIABLE
}

} // namespace mainframe
