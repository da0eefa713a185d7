#pragma once
// Every window opens whole within the screen that shows it, the frame that the window manager draws
// around it (its title bar) included: as it is shown, a window that would stand partly off the
// screen's free area (the area less task bars and panels) is moved in, and one larger than that area
// is shrunk to it; once the manager has framed it, and after each size change of a shown window that
// the program makes, it is placed again. A window that fits keeps its place and its size; one that
// has no place of its own yet opens in the middle of the free area.
#include <QRect>
#include <optional>

class QObject;
class QWidget;

namespace platform {

// Where an outer window rectangle `frame` (frame included) stands whole within `area`: no larger than
// the area, and moved no further than it must be.
QRect wholeWithin(const QRect& frame, const QRect& area);

// The free area of the screen that shows `window` (the one under its middle, else its own, else the
// primary screen), or the area a test forced.
QRect availableArea(const QWidget& window);

// Moves and, where it must, shrinks a top-level window so that it stands whole within its screen's
// free area, a window without a place of its own in its middle; a maximised, full-screen or
// minimised window is left as it is.
void placeWhole(QWidget& window);

// The filter that places a window whole each time it is shown (and as long as the window manager
// frames it and the program sizes it); Forms installs it on every window it makes.
QObject& wholeOnScreenFilter();

namespace testing {
// Answers `area` as every screen's free area (none: the screens' own again); answers the area
// forced before.
std::optional<QRect> forceAvailableArea(std::optional<QRect> area);
} // namespace testing

} // namespace platform
