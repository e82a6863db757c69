#include "app/title.h"

#include "messages/error_box_texts.h"

namespace app {

QString TitleFromProgramPath(const QString& path) {
    return QString::fromStdString(messages::TitleFromProgramPath(path.toStdString()));
}

}  // namespace app
