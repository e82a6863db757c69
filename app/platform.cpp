#include "app/platform.h"

#include <fontconfig/fontconfig.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace app {
namespace {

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

// Whether the toolkit has a platform plugin for Wayland: its file in the
// folder QT_QPA_PLATFORM_PLUGIN_PATH names, in a "platforms" folder under
// QT_PLUGIN_PATH, or in the toolkit's own plugins folder. Without one, the
// toolkit would abort where a Wayland display is the only one there is.
bool WaylandPluginInstalled(const std::string& platform) {
    QStringList folders;
    if (const QString explicit_folder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
        !explicit_folder.isEmpty())
        folders << explicit_folder;
    for (const QString& folder :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    // "wayland" comes in libqwayland-generic.so (and the EGL plugin);
    // "wayland-egl" and the others in a file of their own name.
    const QStringList files =
        platform == "wayland"
            ? QStringList{QStringLiteral("libqwayland-generic.so"), QStringLiteral("libqwayland-egl.so")}
            : QStringList{QStringLiteral("libq%1.so").arg(QString::fromStdString(platform))};
    for (const QString& folder : folders) {
        for (const QString& file : files) {
            if (QFileInfo::exists(folder + QLatin1Char('/') + file)) return true;
        }
    }
    return false;
}

// A value in a start-up notification message: in quotes where it holds a
// blank, a quote or a backslash, the last two escaped.
std::string StartupMessageValue(const std::string& value) {
    if (value.find_first_of(" \"\\") == std::string::npos) return value;
    std::string quoted(1, '"');
    for (const char c : value) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace

void ReadFontConfiguration() {
    // FcInit is safe beside the toolkit's own: where the toolkit asks first,
    // the configuration is read twice and one reading kept.
    FcInit();
}

DisplayCheck CheckDisplay() {
    // The user's choice stands; otherwise X11 first, which in a Wayland
    // session is its Xwayland server: there the compositor draws the title
    // bar (the whole caption, Close only) and places and scales the window as
    // on any X11 desktop. Natively on Wayland only where there is no X11.
    const std::string chosen = EnvironmentOr("QT_QPA_PLATFORM", "");
    const std::string platforms = chosen.empty() ? "xcb;wayland" : chosen;
    DisplayCheck check;
    check.chosen_by_user = !chosen.empty();
    std::size_t start = 0;
    while (start <= platforms.size()) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        // "xcb:option=value" names the platform before the colon.
        const std::string entry = platforms.substr(start, end - start);
        const std::string name = entry.substr(0, entry.find(':'));
        start = end + 1;
        std::string tried;
        if (name == "xcb") {
            if (X11DisplayReachable()) return {true, check.chosen_by_user, PlatformKind::kX11, entry, {}};
            const std::string display = EnvironmentOr("DISPLAY", "");
            tried =
                display.empty() ? "an X11 display (DISPLAY is not set)" : "the X11 display '" + display + "'";
        } else if (name.rfind("wayland", 0) == 0) {
            const std::string socket = WaylandSocketPath();
            const bool reachable = WaylandDisplayReachable(socket);
            const bool plugin = WaylandPluginInstalled(name);
            if (reachable && plugin) return {true, check.chosen_by_user, PlatformKind::kWayland, entry, {}};
            // Without a Wayland session, X11 alone was looked for.
            if (!check.chosen_by_user && !reachable && EnvironmentOr("WAYLAND_DISPLAY", "").empty() &&
                EnvironmentOr("XDG_SESSION_TYPE", "") != "wayland")
                continue;
            tried = "the Wayland display '" + socket + "'";
            if (reachable)
                tried +=
                    " (the toolkit's Wayland platform plugin is not installed: it comes with qt6-wayland)";
        } else if (!name.empty()) {
            return {true, check.chosen_by_user, PlatformKind::kOther, entry, {}};
        } else {
            continue;
        }
        check.tried += check.tried.empty() ? tried : " or " + tried;
    }
    return check;
}

void ChoosePlatform(const DisplayCheck& display) {
    if (!display.chosen_by_user) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(display.platform));
}

std::string TakeStartupNotificationId() {
    std::string id = EnvironmentOr("DESKTOP_STARTUP_ID", "");
    qunsetenv("DESKTOP_STARTUP_ID");
    return id;
}

void EndStartupNotification(const std::string& id, std::uintptr_t window) {
    if (id.empty() || qGuiApp == nullptr) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    // The root window of the window's screen and the messages' two atoms,
    // asked for at once: one wait for the three answers.
    const xcb_get_geometry_cookie_t screen = xcb_get_geometry(connection, static_cast<xcb_window_t>(window));
    const auto ask_atom = [connection](const char* name) {
        return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    };
    const xcb_intern_atom_cookie_t begin_asked = ask_atom("_NET_STARTUP_INFO_BEGIN");
    const xcb_intern_atom_cookie_t more_asked = ask_atom("_NET_STARTUP_INFO");
    const auto atom = [connection](xcb_intern_atom_cookie_t cookie) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return found;
    };
    const xcb_atom_t begin = atom(begin_asked);
    const xcb_atom_t more = atom(more_asked);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, screen, nullptr);
    if (geometry == nullptr || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) {
        std::free(geometry);
        return;
    }
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    const std::string message = "remove: ID=" + StartupMessageValue(id);
    // The message goes to the root window in pieces of 20 bytes, its end
    // marked by a zero byte, each naming the window it comes from.
    const std::size_t length = message.size() + 1;
    for (std::size_t sent = 0; sent < length; sent += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = static_cast<xcb_window_t>(window);
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, message.c_str() + sent, std::min<std::size_t>(20, length - sent));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
}

bool ToolkitStartMayChangeEnvironment(const DisplayCheck& display) {
    return display.kind == PlatformKind::kWayland && qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN");
}

void UsePlatform(const DisplayCheck& display) {
    ChoosePlatform(display);
    // On X11 the window scales itself by the desktop's Xft.dpi, and the
    // toolkit's device-pixel scaling would magnify it a second time. A
    // Wayland compositor gives a scale instead of a resolution: there the
    // toolkit draws the designed window at that scale. A user's explicit
    // QT_ENABLE_HIGHDPI_SCALING is kept.
    if (display.kind == PlatformKind::kX11 && !qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void EndBeforeToolkitTeardownWhereItMayHang(const DisplayCheck& display, int exit_code) {
    if (display.kind != PlatformKind::kWayland) return;
    std::fflush(nullptr);
    std::_Exit(exit_code);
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

bool InstallToolkitTranslations(QCoreApplication& application) {
    // Kept for the application's life: a translator is used while installed.
    static QTranslator toolkit_texts;
    if (!toolkit_texts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return application.installTranslator(&toolkit_texts);
}

}  // namespace app
