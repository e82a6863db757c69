#pragma once
// The controls a window description builds: Qt widgets that behave and draw
// like the classic dialog controls the calculator was designed with.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "forms/picture.h"

namespace forms {

// Makes the designed window's own widgets known to screen readers by what
// they are (TForm a window, TGroupBox a grouping, TImage a graphic); once.
void InstallAccessibleRoles();

// A framed group. Flat (Ctl3D false), the frame is a one-pixel outline in
// the window-frame colour whose top line runs through the middle of the
// caption's text height; the caption, 8 pixels in, interrupts it.
class TGroupBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE setCtl3D)

public:
    static constexpr int kCaptionIndent = 8;

    explicit TGroupBox(QWidget* parent = nullptr);
    QString title() const { return title_; }
    void setTitle(const QString& title);
    bool Ctl3D() const { return ctl3d_; }
    void setCtl3D(bool on);
    // The y of the frame's top line: half the height of "0" in the group's
    // font, less one.
    int FrameTop() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    bool ctl3d_ = true;
};

// A single-line edit. It selects its whole text when it gains the focus
// other than by the mouse, raises clicked() on a left click inside it (once
// for a double click) and keeps every arrow key. Inside a flat parent it draws
// a one-pixel border. Its ImeName, the input method of another platform to
// switch to while focused, is kept as the description gives it: no input
// method of that name exists on Linux, so nothing is switched.
class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString ImeName READ ImeName WRITE setImeName)

public:
    // Border and margin inside the character cell: height = cell + 6.
    static constexpr int kVerticalChrome = 6;

    explicit TEdit(QWidget* parent = nullptr);
    QString ImeName() const { return ime_name_; }
    void setImeName(const QString& name) { ime_name_ = name; }
    bool IsFlat() const;
    // The height the edit's font gives it.
    int AutoHeight() const;

signals:
    void clicked();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void HideSelectionWhileInactive();

    QString ime_name_;
    bool had_focus_ = false;
    bool click_pending_ = false;
};

// A push button. Enter, Escape and the arrow keys are left to the window,
// which owns the default-button rule and arrow navigation; Space and the
// mouse click it as usual. Default marks the window's default button.
class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool Default READ IsDefault WRITE setIsDefault)

public:
    explicit TButton(QWidget* parent = nullptr);
    bool IsDefault() const { return default_; }
    void setIsDefault(bool on) { default_ = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool default_ = false;
};

// A one-line caption. Opaque: it fills its box with its parent's colour.
// With AutoSize its box follows the text; with Layout "tlCenter" the text is
// centred vertically, rounding down.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(QString Layout READ Layout WRITE setLayout)

public:
    explicit TLabel(QWidget* parent = nullptr);
    bool AutoSize() const { return auto_size_; }
    void setAutoSize(bool on) { auto_size_ = on; }
    QString Layout() const { return layout_; }
    void setLayout(const QString& layout) { layout_ = layout; }
    // Fits the box to the text when AutoSize is on.
    void AdjustSize();
    // The y at which the text's cell starts.
    int TextTop() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool auto_size_ = true;
    QString layout_ = QStringLiteral("tlTop");
};

// A picture drawn at its own size from the top-left corner, clipped to the
// control. The description stores the picture framed (see picture.h), as
// hexadecimal text. On a display of another resolution, where the form
// scales its controls, the picture keeps its designed size in the form: it
// is drawn by the same ratio, smoothly (a logo of 81 x 34 pixels at 96
// pixels per inch fills 162 x 68 at 192).
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString PictureData READ PictureData WRITE setPictureData)

public:
    explicit TImage(QWidget* parent = nullptr);
    QString PictureData() const { return picture_data_; }
    void setPictureData(const QString& hex) { picture_data_ = hex; }
    // Decodes the stored picture; throws EInvalidGraphic or EJPEG.
    void LoadPicture();
    const TGraphic* Picture() const { return picture_.get(); }
    // The form's scaling, multiplied into the picture's.
    void ScaleBy(int multiplier, int divider);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString picture_data_;
    std::unique_ptr<TGraphic> picture_;
    int multiplier_ = 1;
    int divider_ = 1;
};

}  // namespace forms
