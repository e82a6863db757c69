#pragma once
// What the program asks of the desktop at start and at the end.

#include <string>

class QCoreApplication;

namespace app {

// Whether the display the toolkit will use can be reached, tried before the
// toolkit starts (which aborts the process when it cannot connect). The
// toolkit's own order is followed: QT_QPA_PLATFORM (a list such as
// "wayland;xcb" is tried in turn), else Wayland first in a Wayland session,
// then X11. A Wayland display counts only where the toolkit's Wayland
// platform plugin is installed (qt6-wayland). Platforms other than those two
// (offscreen, vnc ...) need no display and count as reachable.
struct DisplayCheck {
    bool reachable = false;
    std::string tried;  // what could not be reached: "the X11 display ':141'"
};
DisplayCheck CheckDisplay();

// Leaves the scaling for another resolution to the window's own rule (fonts
// by pixels per inch, layout by the height of "0"): the toolkit's
// device-pixel scaling would magnify it a second time. A user's explicit
// QT_ENABLE_HIGHDPI_SCALING is kept.
void LeaveScalingToTheWindow();

// Ends the event loop normally when the session ends: the desktop's
// SIGTERM or SIGHUP at log-off or shutdown quits like a closed window.
void QuitOnSessionEnd(QCoreApplication& application);

}  // namespace app
