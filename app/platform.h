#pragma once
// What the program asks of the desktop at start and at the end.

#include <cstdint>
#include <string>

class QCoreApplication;

namespace app {

// The toolkit's own texts (its dialogs', menus' and buttons' words) in the
// user's language, from the toolkit's translations, for the application's
// life; whether a translation was found. A program's own texts are its own.
bool InstallToolkitTranslations(QCoreApplication& application);

// Reads the desktop's font configuration (fontconfig's files and caches:
// some milliseconds of parsing, the longest single step before a first
// frame), which the toolkit's first font otherwise reads. Safe on another
// thread, where it may overlap the toolkit's connection to the display; it
// looks the environment up, which is not safe while another thread changes
// it: nothing may change it until the reading is done (see
// TakeStartupNotificationId).
void ReadFontConfiguration();

// Which platform the toolkit will use, and whether its display can be
// reached, tried before the toolkit starts (which aborts the process when it
// cannot connect). QT_QPA_PLATFORM, when set, is the user's choice (a list
// such as "wayland;xcb" is tried in turn); otherwise X11 comes first (in a
// Wayland session, its Xwayland server) and native Wayland is used only
// where no X11 display can be reached. A Wayland display counts only where
// the toolkit's Wayland platform plugin is installed (qt6-wayland).
// Platforms other than those two (offscreen, vnc ...) need no display and
// count as reachable.
enum class PlatformKind { kX11, kWayland, kOther };
struct DisplayCheck {
    bool reachable = false;
    bool chosen_by_user = false;  // QT_QPA_PLATFORM was set
    PlatformKind kind = PlatformKind::kOther;
    std::string platform;  // the entry that can be used: "xcb", "wayland-egl" ...
    std::string tried;     // what could not be reached: "the X11 display ':141'"
};
DisplayCheck CheckDisplay();

// Makes the toolkit use the platform found (a user's QT_QPA_PLATFORM is
// kept).
void ChoosePlatform(const DisplayCheck& display);

// A launcher's X11 start-up notification token (DESKTOP_STARTUP_ID), taken
// out of the environment; empty where the program was not started with one.
// The toolkit takes it out itself as it connects to the display, which would
// change the environment while it is being read aside; taken first, the
// toolkit's start leaves the environment as it is, and the program ends the
// notification itself (EndStartupNotification).
std::string TakeStartupNotificationId();

// Tells the launcher that started the program with start-up notification
// ID that its WINDOW is shown, as the toolkit does for a token it took
// itself: the protocol's "remove" message, broadcast on the toolkit's X11
// connection. Nothing where ID is empty or the toolkit is not on X11.
void EndStartupNotification(const std::string& id, std::uintptr_t window);

// Whether the toolkit's start may still change the environment: natively on
// Wayland, where a launcher left an activation token (XDG_ACTIVATION_TOKEN),
// the desktop's theme for the toolkit may take it out as it starts.
bool ToolkitStartMayChangeEnvironment(const DisplayCheck& display);

// Makes the toolkit use the platform found, and on X11 leaves the scaling
// for another resolution to the window's own rule (fonts by pixels per
// inch, layout by the height of "0"): the toolkit's device-pixel scaling
// would magnify it a second time. A user's explicit
// QT_ENABLE_HIGHDPI_SCALING is kept.
void UsePlatform(const DisplayCheck& display);

// On Wayland, ends the process with the exit code once the calculator is
// finalised, before the toolkit's own teardown: in the toolkit's Wayland
// platform that teardown waits for its event thread, which now and then
// never comes back (4 of 30 closings under Weston), leaving a process with
// no window that never ends. Nothing is lost by it: the window is gone and
// the compositor frees what a client leaves. Returns elsewhere.
void EndBeforeToolkitTeardownWhereItMayHang(const DisplayCheck& display, int exit_code);

// Ends the event loop normally when the session ends: the desktop's
// SIGTERM or SIGHUP at log-off or shutdown quits like a closed window.
void QuitOnSessionEnd(QCoreApplication& application);

}  // namespace app
