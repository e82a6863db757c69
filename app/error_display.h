#pragma once
// How the program reports failures: the error box for exceptions that escape
// an event, and the report of a start that failed.

#include <QString>
#include <exception>
#include <string>

class QWidget;

namespace app {

// What an exception of any kind is reported as: its class name and message.
// The program's own exceptions give theirs; std::exception gives its what();
// anything else a generic message.
struct ExceptionReport {
    std::string class_name;
    std::string message;
    const void* address = nullptr;  // where it was raised, when known
    bool silent = false;            // EAbort and its descendants
    bool floating_point = false;    // EMathError and its descendants
};
ExceptionReport ReportOf(const std::exception_ptr& error);

// The text of the failed-start box: "Exception <class> in module <module> at
// <address>." CR LF, the message with a full stop unless it ends in one, CR
// LF; at most 1023 characters.
std::string FailedStartText(const ExceptionReport& report);

// The module file name (without directory) and the address relative to the
// module's start, as eight upper-case hexadecimal digits.
std::string ModuleNameOf(const void* address);
std::string RelativeAddressOf(const void* address);

// Shows a critical message box with one OK button: captioned `title`,
// modal for the whole program, on the screen of `over` (when given).
void ShowErrorBox(const QString& title, const QString& text, QWidget* over);

}  // namespace app
