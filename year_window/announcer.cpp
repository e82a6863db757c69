#include "year_window/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* AnnouncerAccessibleFor(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("Announcer") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    static const bool kAccessibleInstalled = (QAccessible::installFactory(AnnouncerAccessibleFor), true);
    (void)kAccessibleInstalled;
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    // Shown only to announce: a notification shown with the window would
    // be one with nothing to say.
    hide();
}

void Announcer::Announce(const QString& words) {
    setAccessibleName(words);
    // Each showing is one announcement (the toolkit tells assistive
    // technology of it).
    hide();
    show();
    emit Announced(words);
}
