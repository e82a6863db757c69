#pragma once
// TForm: a top-level window built from a window description.
//
// The form owns the window-level keyboard rules of a classic dialog:
// - Tab and Shift+Tab walk the focus chain with wrap-around (Qt's own);
// - on a button, the arrow keys move the focus within the button's parent,
//   in tab order, wrapping; with Alt they do nothing;
// - Enter without Shift, Ctrl or Alt clicks the active button: the focused
//   button, or else the default button; Escape does nothing;
// - Alt+F4 closes the window;
// - only the active button is drawn with the default-button emphasis.

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace forms {

class TButton;

class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QString Color READ Color WRITE setColor)
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE setPixelsPerInch)
    Q_PROPERTY(int TextHeight READ TextHeight WRITE setTextHeight)

public:
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    QString BorderStyle() const { return border_style_; }
    void setBorderStyle(const QString& style) { border_style_ = style; }
    QString Color() const { return color_; }
    void setColor(const QString& color) { color_ = color; }
    int PixelsPerInch() const { return pixels_per_inch_; }
    void setPixelsPerInch(int ppi) { pixels_per_inch_ = ppi; }
    int TextHeight() const { return text_height_; }
    void setTextHeight(int height) { text_height_ = height; }

    // The button Enter would click now.
    TButton* ActiveButton() const { return active_button_; }

    // The logical resolution the form scales itself for; the primary
    // screen's unless a test sets another (0 restores the screen's).
    static void SetDisplayPixelsPerInchForTesting(int ppi);
    static int DisplayPixelsPerInch();

protected:
    // Builds the form from a description (a Qt resource path); throws
    // EReadError, EInvalidGraphic or EJPEG. Called by subclass constructors.
    void LoadDescription(const QString& path);

    // Finds a control the description created; throws EReadError if absent.
    template <typename Control>
    Control* FindControl(const char* name) {
        auto* control = findChild<Control*>(QString::fromLatin1(name));
        if (control == nullptr) ThrowMissingControl(name);
        return control;
    }

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[noreturn]] static void ThrowMissingControl(const char* name);
    void Loaded();
    void ScaleForDisplay();
    void ScaleBy(int multiplier, int divider);
    void ApplyAutoSizes();
    void ApplyBorderStyle();
    bool IsDialogFrame() const;
    void OnFocusChanged(QWidget* now);
    void MoveFocusWithinParent(QWidget* from, bool forward);

    QPoint designed_corner_;
    QString border_style_ = QStringLiteral("bsSizeable");
    QString color_ = QStringLiteral("clScrollBar");
    int pixels_per_inch_ = 96;
    int text_height_ = 13;
    bool first_activation_done_ = false;
    QPointer<TButton> default_button_;
    QPointer<TButton> active_button_;
    QMetaObject::Connection focus_connection_;
    QTimer restore_state_;
};

}  // namespace forms
