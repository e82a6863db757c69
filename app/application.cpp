#include "app/application.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QWidget>

#include "app/error_display.h"
#include "app/platform.h"
#include "app/title.h"
#include "calc/fpu.h"
#include "forms/event_errors.h"
#include "messages/error_box_texts.h"
#include "user_locale/decimal_separator.h"

namespace app {

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      title_(TitleFromProgramPath(QCoreApplication::applicationFilePath())),
      number_format_{user_locale::DecimalSeparator()} {
    // The application name is what the desktop lists the program under; it
    // does not change the main window's own caption.
    setApplicationName(title_);
    // Matches the installed desktop entry, so the desktop shows its name and
    // icon for the window.
    setDesktopFileName(QStringLiteral(TAX_APP_ID));
    // Every size the resources hold, and only those.
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/app/icons")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    setWindowIcon(icon);
    // The toolkit's own texts (the edits' menu, the error box's button) in
    // the user's language; the window's own texts are as designed.
    app::InstallToolkitTranslations(*this);
    setStyle(QStringLiteral("Windows"));
    forms::SetEventExceptionHandler([this](const std::exception_ptr& error) { ShowException(error); });
}

TApplication::~TApplication() { forms::SetEventExceptionHandler({}); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::LocaleChange && receiver == this) {
        number_format_ = {user_locale::DecimalSeparator()};
        emit NumberFormatChanged(number_format_);
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

void TApplication::KeepNumberFormatOf(TForm1& form) {
    form.SetNumberFormat(number_format_);
    connect(this, &TApplication::NumberFormatChanged, &form, &TForm1::SetNumberFormat);
}

void TApplication::ShowException(const std::exception_ptr& error) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    const ExceptionReport report = ReportOf(error);
    if (report.floating_point) calc::ResetFloatingPointState();
    if (report.silent) return;

    const QPointer<QWidget> active = activeWindow();
    ShowErrorBox(title_, QString::fromStdString(messages::WithTerminatingPeriod(report.message)), active);
    if (active != nullptr) active->activateWindow();
}

}  // namespace app
