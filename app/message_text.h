#pragma once
// MessageText: the error box's message, wrapped within a width, breaking a
// word that is longer than a line wherever it must (a salary of hundreds of
// digits). Nothing is put into the text to break it: the label's text, what
// a screen reader reads and what a user copies are the message, byte for
// byte; only the layout breaks it.

#include <QLabel>
#include <QString>

namespace app {

class MessageText : public QLabel {
    Q_OBJECT

public:
    // The message, laid out within max_width pixels: as wide as its longest
    // line needs, and as high as its lines.
    MessageText(const QString& text, int max_width, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int width_;
};

}  // namespace app
