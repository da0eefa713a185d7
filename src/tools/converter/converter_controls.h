#pragma once
// The converter window declared as a table: one row per control (tab, frame, name, kind, caption,
// tool tip, the setting it is bound to and how a change is written back). Form2 is built from the
// table, and the binding code gives every kind of control its behaviour once.
#include "platform/file_list_box.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

class ConverterEngine;

namespace converter_ui {

enum class Kind : uint8_t {
    Label,     // a label; with `engineText` it shows that text of the engine
    CheckBox,  // bound to a switch
    TextBox,   // a one-line text box
    ListCombo, // a combo box the user can only choose from
    EditCombo, // a combo box that also takes typed text
    FolderBox, // a folder's text box: typing changes nothing
    TextArea,  // a several-line text box showing an engine text
    FileList,  // a file list box of the engine
    Button,
};

// How a change of the control reaches its setting.
enum class Rule : uint8_t {
    None,
    Switch,       // the check box's value
    Text,         // the text unchanged
    ListText,     // the chosen entry's text, only when chosen from the list
    Number,       // a numeric text only; otherwise the setting stays and the text as typed
    NonNegative,  // a numeric text of 0 or more; otherwise the box shows the stored value again
    VolumeCover,  // a numeric text within the volume checker's span; otherwise the stored value again
    VolumeFormat, // "SKIP" or "Crop Off Last 2 Digits"; otherwise a beep and the stored value again
    Date,         // only a text that reads as a date
    FieldIndex,   // the chosen entry's index
};

// What else a change of the control sets going.
enum class FollowUp : uint8_t { None, FilterStatus, InputFolder, OutputEnabling };

struct ControlRow {
    const char* tab = "";
    const char* frame = ""; // caption of the frame it stands in
    const char* name = "";
    Kind kind = Kind::Label;
    const char* caption = ""; // a check box's, button's or label's caption; a box's label
    const char* tip = "";
    const char* setting = ""; // the bound setting ("" for none)
    Rule rule = Rule::None;
    FollowUp follow = FollowUp::None;
    QStringList (*entries)() = nullptr;
    QString ConverterEngine::*engineText = nullptr;   // a text the engine keeps (labels, paths)
    FileListBox ConverterEngine::*fileList = nullptr; // the engine's file list shown here
    bool disabled = false;                            // a button whose window is not part of the suite yet
};

std::span<const char* const> converterTabs();
std::span<const ControlRow> converterControlRows();
// What is wrong with the table: unknown settings, rules without a setting, repeated names.
QStringList converterTableProblems();

} // namespace converter_ui
