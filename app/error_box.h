#pragma once
// ErrorBox: the program's error box. A stop sign, the message and an OK
// button under the box's caption, modal, not resizable; to a screen reader an
// alert whose name is the caption and whose one text is the message.
//
// The toolkit's own message box cannot wrap a word without blanks (a salary
// of hundreds of digits) and offers no way to replace its label but by the
// name of a private child, so the box is built here from public parts.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace app {

class MessageText;

class ErrorBox : public QDialog {
    Q_OBJECT

public:
    // The message wraps within max_message_width pixels.
    ErrorBox(const QString& title, const QString& message, int max_message_width, QWidget* parent = nullptr);

    QString Message() const { return message_; }
    QPushButton* OkButton() const { return ok_; }
    // Whether the stop sign is shown (the style has one to give).
    bool ShowsStopSign() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Copy (Ctrl+C) puts the message on the clipboard.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString message_;
    QLabel* icon_;
    QPushButton* ok_;
};

}  // namespace app
