/*
 * Holds the program's one ChartViewLink and forwards each settings call to its function, falling
 * back to the headless default when that function has been cleared. The headless default only
 * resizes the analysis window's four chart picture boxes; its quick-data and quick view list
 * functions do nothing.
 */
#include "analysis/settings/chart_view_link.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/twips.h"
#include <algorithm>
#include <cmath>

namespace settings {

int screenPixels(float twips) {
    // NaN or infinite heights give 1 pixel; finite ones are rounded to whole pixels and clamped to
    // 1..100000, so 0 or a negative height also gives 1.
    if (!std::isfinite(twips)) return 1;
    return static_cast<int>(std::clamp<long>(std::lround(twips / kTwipsPerPixel), 1, 100000));
}

ChartViewLink headlessChartView() {
    ChartViewLink link;
    link.setScreenHeight = [](QuintaroAnalysis& mf, int screen, float twips) {
        PictureBox* boxes[] = {&mf.ScreenMain, &mf.ScreenVolume, &mf.ScreenIndicator, &mf.ScreenIndicator2};
        // Indices outside 0..kChartScreens-1 are ignored, matching the four entries of boxes.
        if (screen < 0 || screen >= kChartScreens) return;
        PictureBox& box = *boxes[screen];
        // Only the height changes; the box keeps its width.
        box.resize(box.widthPx(), screenPixels(twips));
    };
    link.showQuickData = [](QuintaroAnalysis&, float, float) {};
    link.unloadQuickData = [](QuintaroAnalysis&) {};
    link.showQuickViewList = [](QuintaroAnalysis&, bool) {};
    return link;
}

ChartViewLink& chartViewLink() {
    // Built on first use from the headless defaults.
    static ChartViewLink link = headlessChartView();
    return link;
}

namespace {
// A cleared member is called from a freshly built headless link instead.
template <class F, class... A> void call(F ChartViewLink::*member, A&&... args) {
    const F& f = chartViewLink().*member;
    if (f)
        f(std::forward<A>(args)...);
    else
        (headlessChartView().*member)(std::forward<A>(args)...);
}
} // namespace

void setScreenHeight(QuintaroAnalysis& mf, int screen, float twips) {
    call(&ChartViewLink::setScreenHeight, mf, screen, twips);
}

void showQuickData(QuintaroAnalysis& mf, float left, float top) {
    call(&ChartViewLink::showQuickData, mf, left, top);
}

void unloadQuickData(QuintaroAnalysis& mf) {
    call(&ChartViewLink::unloadQuickData, mf);
}

void showQuickViewList(QuintaroAnalysis& mf, bool visible) {
    call(&ChartViewLink::showQuickViewList, mf, visible);
}

} // namespace settings
