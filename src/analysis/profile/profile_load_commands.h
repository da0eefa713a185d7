#pragma once
// Which profile is read and when: Load Settings, the automatic load at start-up from the module's
// auto-load file, and the choice of that file's profile (Select Active Profile).
#include <QString>
#include <cstdint>

class QuintaroAnalysis;

// The analysis module's auto-load file in the program folder.
QString autoLoadProfileFilePath();
// The folder the profile load and save dialogs start in, created when missing; ends with "/".
QString settingProfileFolder();

// Load Settings: reads the profile the user picks; RWFTModelName then names it.
void LoadSettings(QuintaroAnalysis& mf);
// At start-up: reads the profile that the auto-load file names, creating the file with
// "Select Auto Load Profile" when it is missing. Does nothing when the switch is 0.
void AutoLoadProfileMainControl(QuintaroAnalysis& mf, int16_t LoadOnStartUpProfileOnOff);
// Select Active Profile: the user picks the profile the next start-up reads.
void SelectAutoLoadProfileMainControl(QuintaroAnalysis& mf);
