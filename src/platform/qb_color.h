#pragma once
#include <QColor>

// The 16-colour palette: 0 black ... 7 white (light grey), 8 grey ... 15 bright white.
// Indexes outside 0..15 wrap into the palette.
QRgb qbColorRgb(int index);
inline QColor qbColor(int index) { return QColor(qbColorRgb(index)); }
