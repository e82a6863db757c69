#pragma once
// TApplication: the application object. It holds the title, shows every
// exception that escapes the handling of an event in the error box and goes
// on, and holds the user's number format, read again when the locale
// changes and passed on to the window.
//
// Handlers bound by a window description reach it through the form
// toolkit's event-exception handler, at the handler's own edge; anything
// else that escapes is caught in notify().

#include <QApplication>
#include <QString>
#include <exception>

#include "calc/number_format.h"
#include "ui/Tax_Unit.h"

namespace app {

class TApplication : public QApplication {
    Q_OBJECT

public:
    // Derives the title from the program file's name and sets the icon.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    QString Title() const { return title_; }

    // The user's number format: the decimal separator of the locale, read
    // at construction and again whenever the desktop's locale changes.
    calc::NumberFormat NumberFormat() const { return number_format_; }

    // Gives the window the user's number format, now and after every locale
    // change.
    void KeepNumberFormatOf(TForm1& form);

    // Every event goes through here: an exception escaping its handling is
    // shown (and the rest of that handling skipped), never passed on.
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an exception as the error box does: nothing for EAbort,
    // otherwise its message with the full-stop rule, modal, captioned with
    // the title. The floating-point state is made clean after a math fault.
    void ShowException(const std::exception_ptr& error);

signals:
    // After a locale change, with the format read anew.
    void NumberFormatChanged(calc::NumberFormat format);

private:
    QString title_;
    calc::NumberFormat number_format_;
};

}  // namespace app
