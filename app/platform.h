#pragma once
// What the program asks of the desktop at start and at the end.

class QWidget;
class QCoreApplication;

namespace app {

// The start-up show request: how the desktop asks the program to show its
// main window. 3 shows it maximised, 7 minimised; anything else changes
// nothing. Linux desktops do not pass one, so the neutral 10 is answered
// unless a test sets another value (0 restores the neutral one).
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinimizedNoActivate = 7;
inline constexpr int kShowDefault = 10;
int StartupShowRequest();
void SetStartupShowRequestForTesting(int request);

// Shows the main window as the request asks.
void ShowMainWindow(QWidget& window, int request);

// Whether a display server can be reached (or Qt was told which platform to
// use); the window program needs one.
bool DisplayAvailable();

// Ends the event loop normally when the session ends: the desktop's
// SIGTERM or SIGHUP at log-off or shutdown quits like a closed window.
void QuitOnSessionEnd(QCoreApplication& application);

}  // namespace app
