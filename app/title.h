#pragma once
// The application's title, from the program file's name by the rule of
// messages::TitleFromProgramPath.

#include <QString>

namespace app {

QString TitleFromProgramPath(const QString& path);

}  // namespace app
