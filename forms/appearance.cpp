#include "forms/appearance.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <cstdlib>

namespace forms {

QColor ColorOf(SystemColor color) {
    const QPalette palette = QApplication::palette();
    switch (color) {
        case SystemColor::kScrollBar:
            return palette.color(QPalette::Button);
        case SystemColor::kWindow:
            return palette.color(QPalette::Base);
        case SystemColor::kWindowText:
            return palette.color(QPalette::Text);
        case SystemColor::kWindowFrame:
            return palette.color(QPalette::WindowText);
    }
    return palette.color(QPalette::Button);
}

bool SystemColorFromName(const QString& name, SystemColor& color) {
    struct Entry {
        const char* name;
        SystemColor color;
    };
    static constexpr Entry kNames[] = {{"clScrollBar", SystemColor::kScrollBar},
                                       {"clWindow", SystemColor::kWindow},
                                       {"clWindowText", SystemColor::kWindowText},
                                       {"clWindowFrame", SystemColor::kWindowFrame}};
    for (const auto& e : kNames) {
        if (name == QLatin1String(e.name)) {
            color = e.color;
            return true;
        }
    }
    color = SystemColor::kScrollBar;
    return false;
}

int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

namespace {

// forms/fonts.json. DejaVu Sans at 11 pixels has the 13-pixel character cell
// of the classic dialog font, so the designed layout needs no scaling; AR PL
// UMing is a Song (Ming) face like 宋体 with its 12-pixel cell at -12. Each
// list also names the face for the other script, so that Chinese text in the
// dialog font (and Latin in the Song font) is found without fontconfig
// sorting every installed font for a fallback, and the families are asked
// for by their installed names, so Qt never looks up a family that is not
// there.
struct FontTable {
    int default_pixels = 11;
    QHash<QString, QStringList> families;  // by the description's name
};

const FontTable& Fonts() {
    static const FontTable table = [] {
        FontTable t;
        QFile file(QStringLiteral(":/forms/fonts.json"));
        if (!file.open(QIODevice::ReadOnly)) return t;
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        t.default_pixels = root.value(QLatin1String("default_pixels")).toInt(t.default_pixels);
        for (const QJsonValue face : root.value(QLatin1String("faces")).toArray()) {
            QStringList linux;
            for (const QJsonValue family : face[QLatin1String("linux")].toArray()) linux << family.toString();
            for (const QJsonValue name : face[QLatin1String("names")].toArray())
                t.families.insert(name.toString(), linux);
        }
        return t;
    }();
    return table;
}

}  // namespace

QStringList LinuxFamiliesFor(const QString& name) { return Fonts().families.value(name, {name}); }

int DefaultFontPixels() { return Fonts().default_pixels; }

bool HasOwnFont(const QWidget* control) { return control->property("FontName").isValid(); }

int OwnFontHeight(const QWidget* control) { return control->property("FontHeight").toInt(); }

void SetOwnFontHeight(QWidget* control, int height) {
    control->setProperty("FontHeight", height);
    ApplyOwnFont(control);
}

void ApplyOwnFont(QWidget* control) {
    if (!HasOwnFont(control)) return;
    QFont font;
    font.setFamilies(LinuxFamiliesFor(control->property("FontName").toString()));
    const int height = OwnFontHeight(control);
    // A negative height is the character height without internal leading:
    // Qt's pixel size. A positive one includes the leading; Qt has no such
    // size, so the nearest is taken.
    font.setPixelSize(height < 0 ? -height : (height > 0 ? height : DefaultFontPixels()));
    control->setFont(font);
}

int TextHeightOf(const QFont& font) { return QFontMetrics(font).height(); }

}  // namespace forms
