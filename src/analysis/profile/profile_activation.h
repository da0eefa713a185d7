#pragma once
// What a profile load brings into line after its look-ups: the routines and windows of the analysis
// module that show the settings. Each joins here when it exists; the reader runs whatever has
// joined, in its fixed order, and shows the activation texts of every step of the chain.
#include "platform/forms.h"
#include "platform/run_guard.h"
#include <QString>
#include <functional>
#include <map>
#include <span>

class QuintaroAnalysis;

namespace profile {

// The settings windows refreshed after a load, in this order ("Settings 1" twice).
struct RefreshChainRow {
    const char* window;
    const char* refresh;
};
std::span<const RefreshChainRow> refreshChain();

struct ProfileActivation {
    using Step = std::function<void(QuintaroAnalysis&)>;

    // Restacks the chart screens after the screen heights were read.
    Step ScreenHightAndPositions;
    // Shows the quick-data window; called only when ShowQuickData is 1.
    Step showQuickData;
    // Derives ZeichnungsAbstand from the drawing-style switches.
    Step ZeichnungsAbstandEinstellen;
    // Loads the result-filter profile named by BeforSignalEvaluatorFilterProfile.
    Step LoadFilterProfileAutomaticCalc;
    // Puts TickerName into the ticker box.
    Step TickerNameToTextBox;
    // Sets the setting-management window's box txtAutoLoadProfile (AutoLoadProfile is set as well).
    std::function<void(const QString&)> txtAutoLoadProfile;

    // A settings window of the refresh chain joins under its class name: `activate` loads it
    // without showing it, runs its refresh, repaints it and unloads it.
    std::map<QString, std::function<void()>> settingsWindows;

    void addSettingsWindow(const QString& window, std::function<void()> activate) {
        settingsWindows[window] = std::move(activate);
    }
    // The usual activation of a window class W with its refresh method.
    template <class W> void addSettingsWindow(const QString& window, void (W::*refresh)()) {
        addSettingsWindow(window, [refresh] {
            // A window not loaded yet runs its load, which refreshes it too; one unloaded while it
            // was made has nothing to refresh.
            W* w = Forms::load<W>();
            if (!w) return;
            {
                // The refresh's status texts let events through: a Close All meanwhile unloads the
                // window once the refresh has returned.
                platform::RunGuard refreshing(w);
                const platform::RunGuard::Scope held(refreshing);
                (w->*refresh)();
            }
            w->update();
            Forms::unload<W>();
        });
    }
};

// The program's activation chain, which the windows and routines join at start.
ProfileActivation& profileActivation();

} // namespace profile
