#pragma once
// The frame an X11 window manager draws around a window (title bar and borders), as the manager
// tells the window itself.
#include <QMargins>
#include <optional>

class QWidget;

namespace platform {

// The frame the window manager gave the top-level window when it last framed it; none where the
// window is not on an X11 display or was never framed there.
std::optional<QMargins> windowManagerFrame(const QWidget& window);

// Whether the windows are shown on an X11 display, where a window manager frames them after they
// are shown.
bool onX11Display();

} // namespace platform
