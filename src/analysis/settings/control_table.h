#pragma once
// The declarative form of a settings window: one row per control (where it stands, what it shows,
// which analysis variable it is bound to and how a change is written back) and one description of
// the window (caption, tabs, buttons). The windows are built from these tables and the binding
// code in settings_dialog.cpp gives every kind of control its behaviour once.
#include "analysis/run/mainframe_variables.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

namespace settings {

using mainframe::MainframeVariables;
using mainframe::VariableBinding;

enum class ControlKind : uint8_t {
    Frame,    // a captioned frame of a tab; other rows stand in it
    Label,    // a label of its own (a box's label is part of the box's row)
    CheckBox, // bound to an Integer switch: Value 0, 1 or 2 (grayed)
    TextBox,  // bound to any type
    ComboBox, // editable; bound to a Double or a String
    Button,
};

// How a change of the control reaches its variable.
enum class Rule : uint8_t {
    None,      // no handler: the control edits nothing
    Standard,  // the standard rule of the variable's type
    ValReader, // numeric test, then the text's leading number read with "." as the decimal point
    Special,   // the window gives the handler (see SettingsDialog::onChange / onClick)
};

namespace flag {
enum : uint16_t {
    Disabled = 1 << 0,       // the user cannot change it; code still can
    Locked = 1 << 1,         // a text box the user cannot type into
    MultiLine = 1 << 2,      // a text box of several lines
    LabelAbove = 1 << 3,     // the box's label stands above it instead of left of it
    BesidePrevious = 1 << 4, // stands right of the row before it, not below
    Inverted = 1 << 5,       // white text on black
    ChangeOnly = 1 << 7,     // a combo box that handles typing only
    ClickOnly = 1 << 8,      // a combo box that handles choosing an entry only
};
}

struct ControlRow {
    const char* tab = "";   // caption of the tab it stands on
    const char* frame = ""; // caption of its frame on that tab ("" for none)
    const char* name = "";  // the control's name
    ControlKind kind = ControlKind::Label;
    const char* caption = ""; // caption of a check box, button, label or frame
    const char* tip = "";     // tool tip
    const char* label = "";   // a box's label text ("" for none)
    const char* labelName = "";
    const char* labelTip = "";
    VariableBinding variable{}; // the bound variable (empty for none)
    Rule rule = Rule::None;
    int refresh = 0;                    // position in the refresh; 0 = the refresh leaves it alone
    uint16_t flags = 0;                 // flag::...
    int maxLength = 0;                  // characters the user may type; 0 = no limit
    const char* designText = "";        // what a box shows before the first refresh
    QStringList (*entries)() = nullptr; // a combo box's list
};

struct DialogSpec {
    const char* form; // the window's name, e.g. "frmZZBackTest"
    const char* caption;
    std::span<const char* const> tabs; // tab captions in order
    const char* okButton;              // "Settings OK"
    const char* applyButton;           // "OK and apply"
    const char* saveButton;            // "Save Settings"
    std::span<const ControlRow> rows;
    const char* refreshMessage = ""; // shown with " calculation ..." and ", completed" around a refresh
    bool centred = true;             // placed in the middle of the screen when loaded
};

// What is wrong with a table: controls bound to a variable of a type their
// kind cannot hold, rules without a variable, frames or tabs that are not declared, repeated
// names. Empty when the table is sound.
QStringList tableProblems(const DialogSpec& spec);

} // namespace settings
