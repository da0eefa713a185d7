#pragma once
#include <QColor>

// The 16-colour palette: 0 black ... 7 white (light grey), 8 grey ... 15 bright white.
// Indexes outside 0..15 wrap into the palette.
QRgb qbColorRgb(int index);
inline QColor qbColor(int index) {
    return QColor(qbColorRgb(index));
}

// How light a colour looks, 0 for black to 1 for white: the WCAG relative luminance of its sRGB
// channels (alpha ignored).
double relativeLuminance(QRgb colour);
// The WCAG contrast ratio of two colours, from 1 (alike) to 21 (black on white); the order does not
// matter.
double contrastRatio(QRgb a, QRgb b);
