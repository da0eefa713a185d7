#pragma once
// Short forms of the rows that the large settings windows are made of: a frame, a check box bound
// to a switch and a text box beside its label, all refreshed in table order. Each returns a plain
// ControlRow, so a window's table stays one constexpr array with one line of data per control.
#include "analysis/settings/control_table.h"

namespace settings::rows {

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
    return {.tab = tab, .name = name, .kind = ControlKind::Frame, .caption = caption, .tip = tip, .flags = flags};
}

// A check box bound to an Integer switch by the standard rule.
constexpr ControlRow check(Place at, const char* name, const char* caption, const char* variable,
                           const char* tip = "", uint16_t flags = 0) {
    return {.tab = at.tab,
            .frame = at.frame,
            .name = name,
            .kind = ControlKind::CheckBox,
            .caption = caption,
            .tip = tip,
            .variable = variable,
            .rule = Rule::Standard,
            .refresh = 1,
            .flags = flags};
}

// A text box bound by the standard rule of its variable's type, with its label left of it.
constexpr ControlRow box(Place at, const char* name, const char* label, const char* labelName,
                         const char* variable, More more = {}) {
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
            .refresh = 1,
            .flags = more.flags,
            .maxLength = more.maxLength,
            .designText = more.designText};
}

} // namespace settings::rows
