#pragma once
// The back colours of the four chart screens and of the evaluator's account curves.
//
// How well a line stands out against its back colour (the WCAG contrast ratio) depends on the
// luminance of the two alone, so each back colour is a grey, chosen from the colours that its
// screen's lines take: first the grey on which every colour the default settings draw there reads
// at 3:1 or, where no grey allows that, the one on which the faintest of them reads best; among
// those, the one on which the colours the families add when one of them is switched on read at
// 1.5:1, or the faintest of them best.
#include <QColor>
#include <array>

enum class ChartScreen { Main, Volume, Indicator, Indicator2, AccountCurves };

inline constexpr std::array<ChartScreen, 5> kChartScreens = {ChartScreen::Main, ChartScreen::Volume,
                                                             ChartScreen::Indicator, ChartScreen::Indicator2,
                                                             ChartScreen::AccountCurves};

QRgb screenBackground(ChartScreen screen);

// Black or white, whichever reads better on the screen's back colour: the text of the value labels
// that stand on it.
QRgb screenTextColour(ChartScreen screen);
