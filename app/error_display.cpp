#include "app/error_display.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/error_box.h"
#include "messages/exceptions.h"
#include "messages/string_table.h"

namespace app {
namespace {

constexpr std::size_t kMaxFailedStartText = 1023;

// The widest an error box's message may be, in pixels.
constexpr int kMaxMessageWidth = 480;

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Cuts a UTF-8 text to at most `limit` bytes without splitting a character.
void CutAtCharacter(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return;
    std::size_t end = limit;
    while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text[end]))) --end;
    text.resize(end);
}

// The frame the window manager put around a window: its title bar and
// borders.
QMargins FrameOf(const QWidget& window) {
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

ExceptionReport ReportOf(const std::exception_ptr& error) {
    ExceptionReport report;
    try {
        std::rethrow_exception(error);
    } catch (const messages::Exception& e) {
        report.class_name = e.ClassName();
        report.message = e.Message();
        report.address = e.RaiseAddress();
        report.silent = dynamic_cast<const messages::EAbort*>(&e) != nullptr;
        report.floating_point = dynamic_cast<const messages::EMathError*>(&e) != nullptr;
    } catch (const std::bad_alloc&) {
        report.class_name = "EOutOfMemory";
        report.message = "Out of memory";
    } catch (const std::exception& e) {
        report.class_name = "Exception";
        report.message = e.what();
    } catch (...) {
        report.class_name = "Exception";
        report.message = "Unknown exception";
    }
    return report;
}

std::string ModuleNameOf(const void* address) {
    Dl_info info{};
    std::string path;
    if (address != nullptr && dladdr(address, &info) != 0 && info.dli_fname != nullptr) path = info.dli_fname;
    if (path.empty()) path = QCoreApplication::applicationFilePath().toStdString();
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RelativeAddressOf(const void* address) {
    Dl_info info{};
    std::uintptr_t offset = 0;
    if (address != nullptr && dladdr(address, &info) != 0) {
        offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(offset & 0xFFFFFFFFu));
    return text;
}

std::string FailedStartText(const ExceptionReport& report) {
    // A simpler test than the error box's: a full stop unless the message
    // already ends in one.
    const bool period = !report.message.empty() && report.message.back() != '.';
    std::string text =
        messages::FormatResString(messages::kSExceptionInModule,
                                  {report.class_name, ModuleNameOf(report.address),
                                   RelativeAddressOf(report.address), report.message, period ? "." : ""});
    CutAtCharacter(text, kMaxFailedStartText);
    return text;
}

void ShowErrorBox(const QString& title, const QString& text, QWidget* over) {
    QScreen* screen =
        over != nullptr && over->screen() != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    // A long message (a salary of hundreds of characters) wraps within a
    // sensible width instead of widening the box past the screen.
    const int max_width = std::min(kMaxMessageWidth, screen->availableGeometry().width() / 2);
    ErrorBox box(title, text, max_width);
    box.setWindowModality(Qt::ApplicationModal);
    // Centred on the screen of the window that was active, frame and all, at
    // its final size. The window manager frames the box only after it is
    // shown, so the frame is taken to be the active window's; and the box
    // settles its size as it is shown, so it is placed again then.
    box.setScreen(screen);
    const QMargins frame = over != nullptr ? FrameOf(*over) : QMargins();
    const auto centre = [&box, screen, frame] {
        const QSize outer = box.size().grownBy(frame);
        box.move(screen->availableGeometry().center() - QRect(QPoint(), outer).center());
    };
    box.adjustSize();
    centre();
    box.show();
    centre();
    box.exec();
}

}  // namespace app
