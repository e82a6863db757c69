// Measures how long a window program takes from its start to its first frame
// on screen, and its peak resident memory by then.
//
//   first_frame PROGRAM [ARG]...
//
// Prints "<milliseconds> <peak kB>". Runs on the X display in DISPLAY: watches
// the root window for new top-level windows, asks the DAMAGE extension to
// report the first drawing into them, and stops the program (SIGTERM) once
// that arrives.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM [ARG]...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: cannot open the display\n");
        return 1;
    }
    int damage_event = 0, damage_error = 0;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        std::fprintf(stderr, "first_frame: the display has no DAMAGE extension\n");
        return 1;
    }
    // A window gone before its drawing is asked for, or one nothing is drawn
    // into (input only), is no frame: its error is not the end.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    double elapsed_ms = -1;
    const auto deadline = start + std::chrono::seconds(30);
    while (elapsed_ms < 0 && std::chrono::steady_clock::now() < deadline) {
        if (XPending(display) == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damage_event + XDamageNotify) {
            elapsed_ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }

    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    XCloseDisplay(display);
    if (elapsed_ms < 0) {
        std::fprintf(stderr, "first_frame: no frame within 30 s\n");
        return 1;
    }
    std::printf("%.2f %ld\n", elapsed_ms, usage.ru_maxrss);
    return 0;
}
