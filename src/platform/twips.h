#pragma once
// Window sizes and positions kept in settings are in twips, 15 to a pixel on the screens the
// stored values were made for.
inline constexpr int kTwipsPerPixel = 15;
