#include "app/platform.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <cstdlib>

namespace app {
namespace {

int g_show_request_for_testing = 0;
int g_session_end_pipe[2] = {-1, -1};

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Only async-signal-safe work here: a byte into the pipe that the event loop
// watches.
void OnSessionEndSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(g_session_end_pipe[1], &byte, 1);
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

bool DisplayAvailable() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"); }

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
