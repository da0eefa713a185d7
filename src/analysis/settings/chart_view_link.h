#pragma once
// What the Settings 1 window changes on the analysis window besides its variables: the heights of
// the chart screens, the quick-data window and the quick view list. The analysis window joins its
// own view here; without one (a headless analysis) the screens' picture boxes are resized and the
// windows that do not exist are left alone.
#include <functional>

class QuintaroAnalysis;

namespace settings {

// The chart screens from the top: ScreenMain, ScreenVolume, ScreenIndicator, ScreenIndicator2.
inline constexpr int kChartScreens = 4;

struct ChartViewLink {
    // Gives chart screen `screen` (0 to 3) the height in twips and stacks the screens again.
    std::function<void(QuintaroAnalysis&, int screen, float twips)> setScreenHeight;
    // Places the quick-data window's left and top edge (twips) and shows it modeless, loading it
    // first when it is not loaded.
    std::function<void(QuintaroAnalysis&, float left, float top)> showQuickData;
    // Unloads the quick-data window.
    std::function<void(QuintaroAnalysis&)> unloadQuickData;
    // Shows or hides the quick view list lstData.
    std::function<void(QuintaroAnalysis&, bool visible)> showQuickViewList;
};

// A height in twips as whole pixels: at least one, so a height of 0 or below leaves the screen as
// thin as it can be.
int screenPixels(float twips);

// The program's link; its functions are never empty (a cleared one acts as the headless default).
ChartViewLink& chartViewLink();

// The headless defaults.
ChartViewLink headlessChartView();

void setScreenHeight(QuintaroAnalysis& mf, int screen, float twips);
void showQuickData(QuintaroAnalysis& mf, float left, float top);
void unloadQuickData(QuintaroAnalysis& mf);
void showQuickViewList(QuintaroAnalysis& mf, bool visible);

} // namespace settings
