#include "app/platform.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <cstdlib>

namespace app {
namespace {

int g_show_request_for_testing = 0;
int g_session_end_pipe[2] = {-1, -1};

// The variable's value, or the fallback when it is unset or empty.
std::string EnvironmentOr(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// Only async-signal-safe work here: a byte into the pipe that the event loop
// watches.
void OnSessionEndSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_session_end_pipe[1], &byte, 1);
}

bool X11DisplayReachable() {
    // DISPLAY as the toolkit reads it: ":0", "host:0.1", "unix:0" ...
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

// WAYLAND_DISPLAY (default "wayland-0") names a socket in XDG_RUNTIME_DIR,
// or is an absolute path of its own.
std::string WaylandSocketPath() {
    std::string name = EnvironmentOr("WAYLAND_DISPLAY", "wayland-0");
    if (name.front() == '/') return name;
    return EnvironmentOr("XDG_RUNTIME_DIR", "") + "/" + name;
}

bool WaylandDisplayReachable(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reachable = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return reachable;
}

}  // namespace

int StartupShowRequest() {
    return g_show_request_for_testing != 0 ? g_show_request_for_testing : kShowDefault;
}

void SetStartupShowRequestForTesting(int request) { g_show_request_for_testing = request; }

void ShowMainWindow(QWidget& window, int request) {
    if (request == kShowMaximized) {
        window.showMaximized();
    } else if (request == kShowMinimizedNoActivate) {
        window.showMinimized();
    } else {
        window.show();
    }
}

DisplayCheck CheckDisplay() {
    std::string platforms = EnvironmentOr("QT_QPA_PLATFORM", "");
    if (platforms.empty())
        platforms = EnvironmentOr("XDG_SESSION_TYPE", "") == "wayland" ? "wayland;xcb" : "xcb";
    DisplayCheck check;
    std::size_t start = 0;
    while (start <= platforms.size()) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        // "xcb:option=value" names the platform before the colon.
        std::string name = platforms.substr(start, end - start);
        name = name.substr(0, name.find(':'));
        start = end + 1;
        std::string tried;
        if (name == "xcb") {
            if (X11DisplayReachable()) return {true, {}};
            const std::string display = EnvironmentOr("DISPLAY", "");
            tried =
                display.empty() ? "an X11 display (DISPLAY is not set)" : "the X11 display '" + display + "'";
        } else if (name.rfind("wayland", 0) == 0) {
            const std::string socket = WaylandSocketPath();
            if (WaylandDisplayReachable(socket)) return {true, {}};
            tried = "the Wayland display '" + socket + "'";
        } else if (!name.empty()) {
            return {true, {}};
        } else {
            continue;
        }
        check.tried += check.tried.empty() ? tried : " or " + tried;
    }
    return check;
}

void LeaveScalingToTheWindow() {
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void QuitOnSessionEnd(QCoreApplication& application) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_session_end_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_session_end_pipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t ignored = ::read(g_session_end_pipe[0], &byte, 1);
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnSessionEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace app
