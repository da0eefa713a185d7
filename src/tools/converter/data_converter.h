#pragma once
// How the rest of the suite opens the data converter and runs it unattended.
#include "tools/converter/converter_settings.h"

namespace tools {

// Loads the converter window (its load sets the defaults and reads the auto-load profile) and
// shows it, not modal. The analysis window's "Data Converter" menu entry, the launcher and the
// command window call this.
void showDataConverter();

// The converter's part of the after-download chain: loads and shows the window, then, by the
// converter's own auto switches as the load has read them, runs the conversion and the copy of the
// symbol list's files. Nothing in it waits for the user: a folder is emptied only when it was
// confirmed for unattended runs in the window. The cleaner and renamer switches are left in
// converterSettings() (AutoStartPelmoraCleanerOnOff, CleanAllSubFolders) for the chain's next steps.
void runDataConverterAfterDownload();

} // namespace tools
