// taxyear: today's law on the desktop. A resident's tax year of cumulative
// withholding, the annual bonus and the year's settlement in one window.

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleFactory>
#include <cstdio>
#include <string>

#include "app/platform.h"
#include "year_window/year_window.h"

#ifndef TAX_VERSION
#define TAX_VERSION "0"
#endif

namespace {

// The application's style, with the fields' clear button icon looked up
// once: the style looks it up in the icon theme for each of the window's
// eight fields, which took longer than a sixth of the time to the first
// frame. The icon is the theme's (or the style's own) as before.
class ClearIconOnceStyle : public QProxyStyle {
public:
    // Over the style the application has (as chosen by -style or
    // QT_STYLE_OVERRIDE, or the desktop's), which it owns from then on.
    explicit ClearIconOnceStyle(QStyle* style) : QProxyStyle(style) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon != SP_LineEditClearButton) return QProxyStyle::standardIcon(icon, option, widget);
        if (clear_.isNull()) clear_ = QProxyStyle::standardIcon(icon, option, widget);
        return clear_;
    }

private:
    mutable QIcon clear_;
};

}  // namespace

int main(int argc, char** argv) {
    const app::DisplayCheck display = app::CheckDisplay();
    if (!display.reachable) {
        const std::string message =
            "taxyear: cannot open " + display.tried + "; for the command line use taxcalc year\n";
        std::fputs(message.c_str(), stderr);
        return 1;
    }
    // The window is laid out by the toolkit, so the toolkit's own scaling
    // for high-density screens applies.
    app::ChoosePlatform(display);

    QApplication application(argc, argv);
    QApplication::setStyle(new ClearIconOnceStyle(QStyleFactory::create(QApplication::style()->name())));
    QApplication::setOrganizationName(QStringLiteral("Chenglan Studio"));
    QApplication::setApplicationName(QStringLiteral("taxyear"));
    QApplication::setApplicationVersion(QStringLiteral(TAX_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TAX_YEAR_APP_ID));
    app::InstallToolkitTranslations(application);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("个人所得税全年预扣 — a resident's tax year by today's law"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);

    QIcon icon;
    for (const int size : {48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/taxyear/taxyear-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    app::QuitOnSessionEnd(application);
    int exit_code = 0;
    {
        YearWindow window;
        window.show();
        exit_code = QApplication::exec();
    }
    app::EndBeforeToolkitTeardownWhereItMayHang(display, exit_code);
    return exit_code;
}
