#pragma once
// Short forms of the rows that the large settings windows are made of: a frame, a label, a check
// box bound to a switch and a text box beside its label, refreshed in table order unless a row is
// given an earlier or later place. Each returns a plain ControlRow, so a window's table stays one
// constexpr array with one line of data per control.
#include "analysis/settings/control_table.h"

namespace settings::rows {

// The refresh position of a row that keeps its place in table order.
inline constexpr int kTableOrder = 100;

// Where a control stands: the caption of its tab and of its frame.
struct Place {
    const char* tab;
    const char* frame;
};

// What a row may add to the usual: a tool tip, its label's tool tip, flags, a typing limit.
struct More {
    const char* tip = "";
    const char* labelTip = "";
    uint16_t flags = 0;
    int maxLength = 0;
    const char* designText = "Text1";
};

constexpr ControlRow frame(const char* tab, const char* name, const char* caption, const char* tip = "",
                           uint16_t flags = 0) {
    return {
        .tab = tab, .name = name, .kind = ControlKind::Frame, .caption = caption, .tip = tip, .flags = flags};
}

// A check box bound to an Integer switch by the standard rule.
constexpr ControlRow check(Place at, const char* name, const char* caption, VariableBinding variable,
                           const char* tip = "", uint16_t flags = 0) {
    return {.tab = at.tab,
            .frame = at.frame,
            .name = name,
            .kind = ControlKind::CheckBox,
            .caption = caption,
            .tip = tip,
            .variable = variable,
            .rule = Rule::Standard,
            .refresh = kTableOrder,
            .flags = flags};
}

// A text box bound by the standard rule of its variable's type, with its label left of it.
constexpr ControlRow box(Place at, const char* name, const char* label, const char* labelName,
                         VariableBinding variable, More more = {}) {
    return {.tab = at.tab,
            .frame = at.frame,
            .name = name,
            .kind = ControlKind::TextBox,
            .tip = more.tip,
            .label = label,
            .labelName = labelName,
            .labelTip = more.labelTip,
            .variable = variable,
            .rule = Rule::Standard,
            .refresh = kTableOrder,
            .flags = more.flags,
            .maxLength = more.maxLength,
            .designText = more.designText};
}

} // namespace settings::rows

namespace settings::rows {

constexpr ControlRow label(Place at, const char* name, const char* caption, uint16_t flags = 0) {
    return {.tab = at.tab,
            .frame = at.frame,
            .name = name,
            .kind = ControlKind::Label,
            .caption = caption,
            .flags = flags};
}

// The row refreshed at that position (below kTableOrder: before the rows in table order).
constexpr ControlRow refreshAt(int position, ControlRow row) {
    row.refresh = position;
    return row;
}

// A control that the refresh fills and that writes nothing back.
constexpr ControlRow shownOnly(ControlRow row) {
    row.rule = Rule::None;
    return row;
}

// A control whose handler the window gives.
constexpr ControlRow special(ControlRow row) {
    row.rule = Rule::Special;
    return row;
}

} // namespace settings::rows

namespace settings::rows {

// A control that shows only its design state: no variable, no handler, left alone by the refresh.
constexpr ControlRow inert(ControlRow row) {
    row.variable = {};
    row.rule = Rule::None;
    row.refresh = 0;
    return row;
}

// A button whose Click the window gives.
constexpr ControlRow button(Place at, const char* name, const char* caption, const char* tip = "") {
    return {.tab = at.tab,
            .frame = at.frame,
            .name = name,
            .kind = ControlKind::Button,
            .caption = caption,
            .tip = tip,
            .rule = Rule::Special};
}

// An editable list bound by the standard rule, with its label above it.
constexpr ControlRow combo(Place at, const char* name, const char* label, const char* labelName,
                           VariableBinding variable, QStringList (*entries)(), More more = {}) {
    ControlRow row = box(at, name, label, labelName, variable, more);
    row.kind = ControlKind::ComboBox;
    row.flags |= flag::LabelAbove;
    row.entries = entries;
    return row;
}

// A locked box of several lines that shows a path; only its picker and the refresh set it.
constexpr ControlRow pathBox(Place at, const char* name, const char* label, const char* labelName,
                             VariableBinding variable) {
    return shownOnly(box(at, name, label, labelName, variable,
                         {.flags = flag::Locked | flag::MultiLine | flag::LabelAbove, .designText = "Set"}));
}

} // namespace settings::rows
