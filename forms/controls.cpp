#include "forms/controls.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <numeric>

#include "forms/appearance.h"
#include "forms/errors.h"
#include "forms/form.h"

namespace forms {
namespace {

// The colour a control without its own fills with: its form's Color.
QColor ParentColor(const QWidget* control) {
    for (const QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w->isWindow()) {
            SystemColor color;
            SystemColorFromName(w->property("Color").toString(), color);
            return ColorOf(color);
        }
    }
    return ColorOf(SystemColor::kScrollBar);
}

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// What the designed window's own kinds of widget are to a screen reader: the
// form a window (a top-level frame), a group box a grouping, a picture a
// graphic; as plain widgets they would all be fillers.
QAccessibleInterface* AccessibleFor(const QString& class_name, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const auto is = [&class_name](const QMetaObject& kind) {
        return class_name == QLatin1String(kind.className());
    };
    if (is(TForm::staticMetaObject)) return new QAccessibleWidget(widget, QAccessible::Window);
    if (is(TGroupBox::staticMetaObject)) return new QAccessibleWidget(widget, QAccessible::Grouping);
    if (is(TImage::staticMetaObject)) return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

// --- TGroupBox --------------------------------------------------------------

void InstallAccessibleRoles() {
    static const bool kInstalled = (QAccessible::installFactory(AccessibleFor), true);
    (void)kInstalled;
}

TGroupBox::TGroupBox(QWidget* parent) : QWidget(parent) {
    InstallAccessibleRoles();
    setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::setTitle(const QString& title) {
    title_ = title;
    // The group draws its caption itself; screen readers hear it as its name.
    setAccessibleName(title);
    update();
}

void TGroupBox::setCtl3D(bool on) {
    ctl3d_ = on;
    update();
}

int TGroupBox::FrameTop() const { return TextHeightOf(font()) / 2 - 1; }

void TGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor background = ParentColor(this);
    p.fillRect(rect(), background);
    const int top = FrameTop();
    if (ctl3d_) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(0, top, width() - 2, height() - top - 2);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(1, top + 1, width() - 2, height() - top - 2);
    } else {
        p.setPen(ColorOf(SystemColor::kWindowFrame));
        p.drawRect(0, top, width() - 1, height() - top - 1);
    }
    if (!title_.isEmpty()) {
        const QFontMetrics metrics(font());
        const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title_), metrics.height());
        p.fillRect(caption, background);
        p.setPen(ColorOf(SystemColor::kWindowText));
        p.drawText(caption.left(), metrics.ascent(), title_);
    }
}

// --- TEdit ------------------------------------------------------------------

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setTextMargins(2, 1, 2, 1);
    QPalette p = palette();
    p.setColor(QPalette::Base, ColorOf(SystemColor::kWindow));
    p.setColor(QPalette::Text, ColorOf(SystemColor::kWindowText));
    setPalette(p);
    HideSelectionWhileInactive();
}

// An edit shows its selection only while it has the focus. The toolkit keeps
// the selection when the window loses the focus (an error box opens, another
// program is activated) and paints it in the inactive colours: those are made
// the plain text colours, so the selection is kept but not shown, and shows
// again unchanged when the focus returns.
void TEdit::HideSelectionWhileInactive() {
    QPalette p = palette();
    bool changed = false;
    for (const QPalette::ColorGroup group : {QPalette::Inactive, QPalette::Disabled}) {
        const QColor base = p.color(group, QPalette::Base);
        const QColor text = p.color(group, QPalette::Text);
        if (p.color(group, QPalette::Highlight) != base ||
            p.color(group, QPalette::HighlightedText) != text) {
            p.setColor(group, QPalette::Highlight, base);
            p.setColor(group, QPalette::HighlightedText, text);
            changed = true;
        }
    }
    if (changed) setPalette(p);
}

void TEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) HideSelectionWhileInactive();
}

bool TEdit::IsFlat() const {
    const auto* group = qobject_cast<const TGroupBox*>(parentWidget());
    return group != nullptr && !group->Ctl3D();
}

int TEdit::AutoHeight() const { return TextHeightOf(font()) + kVerticalChrome; }

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Entering by the mouse places the caret where it was pressed. Getting the
    // focus back with the window keeps the old selection, except the first
    // time, when the window hands its first field the focus.
    const Qt::FocusReason reason = event->reason();
    const bool returning = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (reason != Qt::MouseFocusReason && !(returning && had_focus_)) selectAll();
    had_focus_ = true;
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    // A single-line field moves its caret with Up and Down as with Left and
    // Right, so no arrow key ever leaves it.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QKeyEvent sideways(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                           event->modifiers(), event->text(), event->isAutoRepeat());
        QLineEdit::keyPressEvent(&sideways);
        event->accept();
        return;
    }
    if (IsEnter(event->key()) || event->key() == Qt::Key_Escape) {
        event->ignore();  // the window's default-button rule decides
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) click_pending_ = true;
    QLineEdit::mousePressEvent(event);
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click starts no click of its own.
    click_pending_ = false;
    QLineEdit::mouseDoubleClickEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const bool click = click_pending_ && rect().contains(event->position().toPoint());
    click_pending_ = false;
    if (click) emit clicked();
}

void TEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter p(this);
    if (IsFlat()) {
        p.setPen(ColorOf(SystemColor::kWindowFrame));
        p.drawRect(0, 0, width() - 1, height() - 1);
    } else {
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(1, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 1, width() - 1, height() - 1);
    }
}

// --- TButton ----------------------------------------------------------------

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    // The default-button emphasis of the classic look: a one-pixel frame in
    // the window-frame colour around the button that Enter would click.
    if (isDefault()) {
        QPainter p(this);
        p.setPen(ColorOf(SystemColor::kWindowFrame));
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
}

void TButton::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(event->key()) || event->key() == Qt::Key_Escape || IsArrow(event->key())) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// --- TLabel -----------------------------------------------------------------

TLabel::TLabel(QWidget* parent) : QLabel(parent) { setFocusPolicy(Qt::NoFocus); }

void TLabel::AdjustSize() {
    if (!auto_size_) return;
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
}

int TLabel::TextTop() const {
    if (layout_ == QLatin1String("tlCenter")) return (height() - TextHeightOf(font())) / 2;
    if (layout_ == QLatin1String("tlBottom")) return height() - TextHeightOf(font());
    return 0;
}

void TLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ParentColor(this));
    p.setPen(ColorOf(SystemColor::kWindowText));
    p.setFont(font());
    p.drawText(0, TextTop() + QFontMetrics(font()).ascent(), text());
}

// --- TImage -----------------------------------------------------------------

TImage::TImage(QWidget* parent) : QWidget(parent) {
    InstallAccessibleRoles();
    setFocusPolicy(Qt::NoFocus);
}

void TImage::LoadPicture() {
    if (picture_data_.isEmpty()) {
        picture_.reset();
        return;
    }
    const QByteArray hex = picture_data_.toLatin1();
    for (const char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            throw EInvalidGraphic("Picture data of " + objectName().toStdString() + " is not hexadecimal");
        }
    }
    if (hex.size() % 2 != 0)
        throw EInvalidGraphic("Picture data of " + objectName().toStdString() + " is cut short");
    picture_ = ReadFramedPicture(QByteArray::fromHex(hex));
    update();
}

void TImage::ScaleBy(int multiplier, int divider) {
    multiplier_ *= multiplier;
    divider_ *= divider;
    const int common = std::gcd(multiplier_, divider_);
    multiplier_ /= common;
    divider_ /= common;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (!picture_) return;
    QPainter p(this);
    p.setClipRect(rect());
    const QImage& image = picture_->Image();
    if (multiplier_ == divider_) {
        p.drawImage(0, 0, image);
        return;
    }
    // Scaled by the form's ratio, as its edges are: from the picture's
    // own pixels, smoothly, never from a copy scaled before.
    const QRect target(0, 0, MulDiv(image.width(), multiplier_, divider_),
                       MulDiv(image.height(), multiplier_, divider_));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image);
}

}  // namespace forms
