#include "analysis/run/screen_backgrounds.h"
#include "platform/qb_color.h"

namespace {

struct ScreenBack {
    ChartScreen screen;
    QRgb colour;
};

constexpr QRgb kBlack = qRgb(0, 0, 0);

constexpr ScreenBack kScreenBacks[] = {
    // Light red (falling days) and light green (rising days) need a dark grey, dark red (the lower
    // target line) and dark magenta a lighter one: no grey lets all of them read at 3:1, and black
    // lets the faintest of them, dark red, read best (1.9:1).
    {ChartScreen::Main, kBlack},
    // Dark cyan, light green and light red: 4.4:1 and more on black.
    {ChartScreen::Volume, kBlack},
    // Magenta, 6.7:1 on black. A family's navy (the candle-stick ratio) reads at 1.3:1 there; a grey
    // light enough for it would let the magenta and the families' dark red fall further.
    {ChartScreen::Indicator, kBlack},
    // Cyan, light green and yellow: 15:1 and more on black.
    {ChartScreen::Indicator2, kBlack},
    {ChartScreen::AccountCurves, kBlack},
};

} // namespace

QRgb screenBackground(ChartScreen screen) {
    for (const ScreenBack& back : kScreenBacks)
        if (back.screen == screen) return back.colour;
    return kBlack;
}

QRgb screenTextColour(ChartScreen screen) {
    const QRgb back = screenBackground(screen);
    const QRgb black = qbColorRgb(0);
    const QRgb white = qbColorRgb(15);
    return contrastRatio(back, white) >= contrastRatio(back, black) ? white : black;
}
