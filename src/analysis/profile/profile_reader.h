#pragma once
// The reader of the analysis setting profile.
#include "analysis/profile/profile_entries.h"
#include <QString>
#include <span>

class QuintaroAnalysis;

namespace profile {
// One look-up of the reader, in the reader's order: the delimiter keys (each turned back from its
// word at once), the four screen heights (then the screens are restacked), every other key in file
// order; a few keys are looked up twice.
struct LookUp {
    const ProfileEntry* entry;
    bool thenRestackScreens;
};
std::span<const LookUp> readerLookUps();
} // namespace profile

// Looks up every key of the profile in the file and stores its value in its variable (a missing
// key, or a value that does not convert, leaves the variable as it was), turns the delimiter words
// back into their characters, then brings the settings windows and routines into line.
void ReadSettingsQuintaroMainControl(QuintaroAnalysis& mf, const QString& ProfilePath);
