#pragma once
#include <QColor>

// The 16-colour palette: 0 black ... 7 white (light grey), 8 grey ... 15 bright white.
// Indexes outside 0..15 wrap into the palette.
QRgb qbColorRgb(int index);
inline QColor qbColor(int index) { return QColor(qbColorRgb(index)); }

// A back colour outside the palette on which every palette colour stands out: the dark grey halfway
// between black (0) and grey (8), as far from those two as from the six dark colours 1 to 6 (about
// 111 of the 441 units between black and bright white); the light colours lie farther still.
QRgb paletteContrastBackground();
