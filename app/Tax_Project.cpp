// Tax_Project: the calculator program. Starts in a fixed order, builds the
// main window Form1, runs the event loop until the window closes, and ends.
//
//   1. run-time core: the x87 control word
//   2. windowing: the application object with its title, its icon and the
//      decimal separator of the user's locale
//   3. picture support: TJPEGImage
//   then Form1, the loop, and the end in reverse order.
// An exception escaping the start shows the "Application Error" box and
// ends the process with exit code 1; a normal end gives 0.

#include <QString>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/error_display.h"
#include "app/platform.h"
#include "calc/fpu.h"
#include "forms/jpeg_image.h"
#include "messages/string_table.h"
#include "ui/Tax_Unit.h"

namespace {

constexpr int kExitNormal = 0;
constexpr int kExitFailedStart = 1;

#ifdef TAX_TEST_DESCRIPTION
// A test-only build of the program reads a broken description.
const QString kDescription = QStringLiteral(TAX_TEST_DESCRIPTION);
#else
const QString kDescription = QString::fromLatin1(kTaxUnitDescription);
#endif

// Picture support is finalised when the program ends, after Form1 is gone.
struct PictureSupport {
    PictureSupport() { forms::RegisterJpegImage(); }
    ~PictureSupport() { forms::UnregisterJpegImage(); }
    PictureSupport(const PictureSupport&) = delete;
    PictureSupport& operator=(const PictureSupport&) = delete;
};

int ReportFailedStart(const std::exception_ptr& error) {
    const std::string text = app::FailedStartText(app::ReportOf(error));
    app::ShowErrorBox(
        QString::fromStdString(std::string(messages::LoadResString(messages::kSApplicationError))),
        QString::fromStdString(text), nullptr);
    return kExitFailedStart;
}

// Picture support, Form1 and the loop, each finalised before it returns.
int RunCalculator(app::TApplication& application) {
    PictureSupport picture_support;
    // The application owns the main window: it goes before the modules are
    // finalised.
    std::unique_ptr<TForm1> Form1;
    try {
        Form1 = std::make_unique<TForm1>(nullptr, kDescription);
    } catch (...) {
        return ReportFailedStart(std::current_exception());
    }

    application.KeepNumberFormatOf(*Form1);

    app::QuitOnSessionEnd(application);
    Form1->show();
    app::TApplication::exec();

    // The quit code plays no part in the exit code.
    Form1.reset();
    return kExitNormal;
}

}  // namespace

int main(int /*argc*/, char** argv) {
    calc::ResetFloatingPointState();

    const app::DisplayCheck display = app::CheckDisplay();
    if (!display.reachable) {
        const std::string message =
            "Tax_Project: cannot open " + display.tried + "; for the command line use taxcalc\n";
        std::fputs(message.c_str(), stderr);
        return kExitFailedStart;
    }
    app::UsePlatform(display);

    // The program takes no command line: the toolkit is given the program
    // name alone, so that options such as -reverse, -platform or -display
    // are not read. Its environment variables still apply.
    int toolkit_argc = 1;
    app::TApplication application(toolkit_argc, argv);
    const int exit_code = RunCalculator(application);
    app::EndBeforeToolkitTeardownWhereItMayHang(display, exit_code);
    return exit_code;
}
