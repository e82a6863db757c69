#pragma once
// TApplication: the application object. It holds the title, shows every
// exception that escapes the handling of an event in the error box and goes
// on, and re-reads the decimal separator when the locale changes.
//
// Handlers bound by a window description reach it through the form
// toolkit's event-exception handler, at the handler's own edge; anything
// else that escapes is caught in notify().

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <exception>

namespace app {

class TApplication : public QApplication {
    Q_OBJECT

public:
    // Derives the title from the program file's name and sets the icon.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    QString Title() const { return title_; }

    // Every event goes through here: an exception escaping its handling is
    // shown (and the rest of that handling skipped), never passed on.
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows an exception as the error box does: nothing for EAbort,
    // otherwise its message with the full-stop rule, modal, captioned with
    // the title. The floating-point state is made clean after a math fault.
    void ShowException(const std::exception_ptr& error);

private:
    QString title_;
    QTranslator toolkit_texts_;
};

}  // namespace app
