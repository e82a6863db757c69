#pragma once
// Small pieces the controls share: system colours, integer scaling and the
// fonts a description names.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace forms {

// The colours a description names, from the desktop's colour scheme.
enum class SystemColor { kScrollBar, kWindow, kWindowText, kWindowFrame };
QColor ColorOf(SystemColor color);
// "clScrollBar" and the like; unknown names give kScrollBar and false.
bool SystemColorFromName(const QString& name, SystemColor& color);

// a * b / c rounded to nearest, halves away from zero, as layouts are scaled.
int MulDiv(int a, int b, int c);

// The installed Linux families, in order of preference, for a typeface a
// window description names ("MS Sans Serif", "宋体"); other names as they
// are. The table is forms/fonts.json.
QStringList LinuxFamiliesFor(const QString& name);
// The pixel size of a font whose height the description leaves at zero.
int DefaultFontPixels();

// The description's font of a control: dynamic properties "FontName" and
// "FontHeight" (negative: character height in pixels without internal
// leading). Controls without them inherit their parent's font.
bool HasOwnFont(const QWidget* control);
int OwnFontHeight(const QWidget* control);
void SetOwnFontHeight(QWidget* control, int height);
void ApplyOwnFont(QWidget* control);

// The height of the text "0" in a font: its character cell height.
int TextHeightOf(const QFont& font);

}  // namespace forms
