#pragma once
// What a screen reader says once, unasked: a notification that takes its
// words and shows itself to assistive technology (on Linux, AT-SPI's
// "showing" of an object in the notification role, which screen readers
// speak). It takes no room on the screen and is hidden until the first
// announcement; the words stay its name until the next.

#include <QWidget>

class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent = nullptr);

    void Announce(const QString& words);

signals:
    // After each announcement, with its words.
    void Announced(const QString& words);
};
