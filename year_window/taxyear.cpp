// taxyear: today's law on the desktop. A resident's tax year of cumulative
// withholding, the annual bonus and the year's settlement in one window.

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/platform.h"
#include "year_window/year_window.h"

#ifndef TAX_VERSION
#define TAX_VERSION "0"
#endif

namespace {

// The fields' clear button icon, looked up in the icon theme when it is
// first drawn. Each of the window's eight fields asks the style for it as
// it is made, and the first look-up reads the icon themes' indexes (about a
// tenth of the time to the first frame); a field shows its button only once
// it holds text, so on a first start nothing needs the icon before the
// window is on screen. The icon drawn is the style's, as before.
class DrawnIconEngine : public QIconEngine {
public:
    using LookUp = std::function<QIcon()>;
    explicit DrawnIconEngine(LookUp look_up)
        : found_(std::make_shared<Found>(Found{std::move(look_up), {}})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    // Whether an icon is there is the question the look-up answers; a
    // button asks it only to draw, so it is not answered before.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DrawnIconEngine"); }
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

private:
    struct Found {
        LookUp look_up;
        QIcon icon;
    };
    QIcon& Icon() {
        if (found_->look_up) {
            found_->icon = found_->look_up();
            found_->look_up = nullptr;
        }
        return found_->icon;
    }
    std::shared_ptr<Found> found_;  // shared by the icon's copies
};

// The application's style, its fields' clear button icon one for every
// field and looked up when first drawn.
class ClearIconOnceStyle : public QProxyStyle {
public:
    // Over the style the application has (as chosen by -style or
    // QT_STYLE_OVERRIDE, or the desktop's), which it owns from then on.
    explicit ClearIconOnceStyle(QStyle* style) : QProxyStyle(style) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (icon != SP_LineEditClearButton) return QProxyStyle::standardIcon(icon, option, widget);
        if (clear_.isNull()) {
            // The fields keep their copies of the icon; should the style be
            // replaced before one is drawn, that one draws nothing.
            const QPointer<ClearIconOnceStyle> style(const_cast<ClearIconOnceStyle*>(this));
            clear_ = QIcon(new DrawnIconEngine([style] {
                return style ? style->QProxyStyle::standardIcon(SP_LineEditClearButton, nullptr, nullptr)
                             : QIcon();
            }));
        }
        return clear_;
    }

private:
    mutable QIcon clear_;
};

// The window's icon, in the sizes a title bar and a task switcher draw, as
// the calculator's; launchers take the installed icons (up to 256 pixels,
// and scalable).
std::vector<QImage> ReadWindowIcon() {
    std::vector<QImage> sizes;
    for (const int size : {48, 64}) sizes.emplace_back(QStringLiteral(":/taxyear/taxyear-%1.png").arg(size));
    return sizes;
}

// Run on a thread of its own where one can be started, else when waited for.
constexpr std::launch kAside = std::launch::async | std::launch::deferred;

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

    // What the first frame needs and no widget makes is read on a second
    // core meanwhile: the font configuration and the catalogue of words
    // while the toolkit connects to the display, the window's icon while
    // the window is made. The font configuration looks the environment up,
    // so it is begun once nothing changes it any more: after the program's
    // own change, with the launcher's token out of it.
    const std::string startup_id = app::TakeStartupNotificationId();
    std::future<void> fonts = std::async(kAside, app::ReadFontConfiguration);
    std::future<void> words = std::async(kAside, YearWords::ReadCatalogue);
    if (app::ToolkitStartMayChangeEnvironment(display)) fonts.wait();

    QApplication application(argc, argv);
    // The application owns its style, as its child.
    auto* style = new ClearIconOnceStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(&application);
    QApplication::setStyle(style);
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
    // Nothing is left reading when --help or --version ends the process.
    fonts.wait();
    words.wait();
    parser.process(application);
    // Images only now: reading one makes objects, and the first thread to
    // make one would be taken for the application's.
    std::future<std::vector<QImage>> icon_sizes = std::async(kAside, ReadWindowIcon);

    app::QuitOnSessionEnd(application);
    int exit_code = 0;
    {
        YearWindow window;
        QIcon icon;
        for (const QImage& size : icon_sizes.get()) icon.addPixmap(QPixmap::fromImage(size));
        QApplication::setWindowIcon(icon);
        window.show();
        app::EndStartupNotification(startup_id, window.winId());
        exit_code = QApplication::exec();
    }
    app::EndBeforeToolkitTeardownWhereItMayHang(display, exit_code);
    return exit_code;
}
