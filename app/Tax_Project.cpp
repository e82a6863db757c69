// The calculator program: starts the run time, builds the main window and
// runs the event loop until the window closes.

#include <QApplication>

#include "calc/decimal_separator.h"
#include "forms/jpeg_image.h"
#include "rtl/fpu.h"
#include "ui/Tax_Unit.h"

int main(int argc, char** argv) {
    rtl::ResetFloatingPointState();
    QApplication application(argc, argv);
    calc::ReadDecimalSeparatorFromLocale();
    QApplication::setStyle(QStringLiteral("Windows"));
    forms::RegisterJpegImage();
    TForm1 form;
    form.show();
    return QApplication::exec();
}
