#pragma once
// The application's title: the program file's name, without its folders and
// without anything from its first full stop on, lower-cased from its second
// character. "/opt/TAX_PROJECT.EXE" gives "Tax_project", "tax.calc.exe" gives
// "tax", "RATES" gives "Rates". It captions every error box, so renaming the
// program renames its boxes.

#include <QString>

namespace app {

inline constexpr int kMaxTitleLength = 255;

QString TitleFromProgramPath(const QString& path);

}  // namespace app
