#pragma once
// "OK and apply" of the settings windows: the analysis of the current symbol runs again.
class QuintaroAnalysis;

namespace settings {
// Runs "GO ... for one" and returns when the run has ended. While another run is in progress it
// is refused (the analysis window says so on its status line) and false is returned.
bool applyToCurrentSymbol(QuintaroAnalysis& mf);
} // namespace settings
