#include "forms/form.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include "forms/appearance.h"
#include "forms/controls.h"
#include "forms/errors.h"
#include "forms/form_loader.h"
#include "forms/picture.h"

namespace forms {
namespace {

int g_display_ppi_for_testing = 0;

// The size of the display's default font at a resolution: 8 points.
constexpr int kDefaultFontPoints = 8;
constexpr int kPointsPerInch = 72;

template <typename Visit>
void ForEachControl(QWidget* parent, const Visit& visit) {
    for (QObject* child : parent->children()) {
        if (auto* control = qobject_cast<QWidget*>(child); control != nullptr && !control->isWindow()) {
            visit(control);
            ForEachControl(control, visit);
        }
    }
}

}  // namespace

TForm::TForm(QWidget* owner) : QWidget(owner) {
    InstallAccessibleRoles();
    focus_connection_ = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    // Puts the window back from a state the window manager forced on it,
    // once that change has been handled.
    restore_state_.setSingleShot(true);
    restore_state_.setInterval(0);
    connect(&restore_state_, &QTimer::timeout, this, [this] {
        setWindowState(Qt::WindowNoState);
        show();
        activateWindow();
    });
}

// Destroying the controls moves the focus; by then the form's own members
// are gone, so it stops listening first.
TForm::~TForm() { disconnect(focus_connection_); }

void TForm::SetDisplayPixelsPerInchForTesting(int ppi) { g_display_ppi_for_testing = ppi; }

int TForm::DisplayPixelsPerInch() {
    if (g_display_ppi_for_testing > 0) return g_display_ppi_for_testing;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
}

void TForm::ThrowMissingControl(const char* name) {
    throw EReadError(std::string("The window description has no control ") + name);
}

void TForm::LoadDescription(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError("Cannot open the window description " + path.toStdString());
    designed_corner_ = LoadFormDescription(this, &file, path);
    Loaded();
}

void TForm::Loaded() {
    // The form's own font is already in place (see event()); the controls'
    // fonts follow it.
    ForEachControl(this, [](QWidget* control) { ApplyOwnFont(control); });
    ForEachControl(this, [](QWidget* control) {
        if (auto* image = qobject_cast<TImage*>(control)) image->LoadPicture();
    });
    ScaleForDisplay();
    ApplyAutoSizes();
    ApplyBorderStyle();
    // The outer top-left corner, where the window was designed.
    move(designed_corner_);

    ForEachControl(this, [this](QWidget* control) {
        auto* button = qobject_cast<TButton*>(control);
        if (button != nullptr && button->IsDefault() && default_button_ == nullptr) default_button_ = button;
    });
    OnFocusChanged(QApplication::focusWidget());
}

// A display of another resolution gets the layout it was designed for, in
// proportion: first the form font follows the resolution (unless the
// display's default font is the designed one anyway), then every position
// and size follows the height of "0" in that font.
void TForm::ScaleForDisplay() {
    const int ppi = DisplayPixelsPerInch();
    const int default_font_height = -MulDiv(kDefaultFontPoints, ppi, kPointsPerInch);
    const int designed_default = -MulDiv(kDefaultFontPoints, pixels_per_inch_, kPointsPerInch);
    if (default_font_height != designed_default && HasOwnFont(this)) {
        SetOwnFontHeight(this, MulDiv(OwnFontHeight(this), ppi, pixels_per_inch_));
    }
    const int measured = TextHeightOf(font());
    if (measured != text_height_) ScaleBy(measured, text_height_);
}

void TForm::ScaleBy(int multiplier, int divider) {
    ForEachControl(this, [=](QWidget* control) {
        const QRect g = control->geometry();
        // Scale edges, not sizes, so that controls that touch keep touching.
        const int left = MulDiv(g.left(), multiplier, divider);
        const int top = MulDiv(g.top(), multiplier, divider);
        const int right = MulDiv(g.left() + g.width(), multiplier, divider);
        const int bottom = MulDiv(g.top() + g.height(), multiplier, divider);
        control->setGeometry(left, top, right - left, bottom - top);
        if (HasOwnFont(control))
            SetOwnFontHeight(control, MulDiv(OwnFontHeight(control), multiplier, divider));
        if (auto* image = qobject_cast<TImage*>(control)) image->ScaleBy(multiplier, divider);
    });
    resize(MulDiv(width(), multiplier, divider), MulDiv(height(), multiplier, divider));
}

void TForm::ApplyAutoSizes() {
    ForEachControl(this, [](QWidget* control) {
        if (auto* edit = qobject_cast<TEdit*>(control)) edit->resize(edit->width(), edit->AutoHeight());
        if (auto* label = qobject_cast<TLabel*>(control)) label->AdjustSize();
    });
}

bool TForm::IsDialogFrame() const { return border_style_ == QLatin1String("bsDialog"); }

void TForm::ApplyBorderStyle() {
    setFixedSize(size());
    if (IsDialogFrame()) {
        // A dialog frame: title and close box only, no icon, no resizing.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    }
    SystemColor color;
    SystemColorFromName(color_, color);
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorOf(color));
    setPalette(p);
    setAutoFillBackground(true);
}

bool TForm::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange) {
        // The form font is in place before the description creates the
        // controls, so they lay out their texts once, in the font they show.
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        if (name == "FontName" || name == "FontHeight") ApplyOwnFont(this);
    }
    if (event->type() == QEvent::WindowStateChange && event->spontaneous() && IsDialogFrame() &&
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // A dialog frame can be neither minimized nor maximized, but some
        // window managers (openbox) offer Iconify whatever the window asks,
        // and without a panel a minimized window could not be brought back:
        // the form puts itself back as it was.
        restore_state_.start();
    }
    if (event->type() == QEvent::WindowActivate && !first_activation_done_) {
        first_activation_done_ = true;
        // The first field of the focus cycle gets the focus as if tabbed to.
        if (focusWidget() == nullptr) focusNextPrevChild(true);
    }
    return QWidget::event(event);
}

void TForm::OnFocusChanged(QWidget* now) {
    if (now != nullptr && now->window() != this) return;
    auto* focused_button = qobject_cast<TButton*>(now);
    active_button_ = focused_button != nullptr ? focused_button : default_button_.data();
    ForEachControl(this, [this](QWidget* control) {
        if (auto* button = qobject_cast<TButton*>(control)) button->setDefault(button == active_button_);
    });
}

void TForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        TButton* button = active_button_;
        if (held == Qt::NoModifier && button != nullptr && button->isEnabled() && button->isVisible()) {
            button->click();
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_F4 && held == Qt::AltModifier) {
        // The system's close command. A window manager normally takes Alt+F4
        // itself and asks the window to close; without one the form does.
        close();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        event->accept();  // no button cancels, and the window does not close
        return;
    }
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    const bool backward = key == Qt::Key_Left || key == Qt::Key_Up;
    if (forward || backward) {
        if (!(held & Qt::AltModifier)) {
            QWidget* from = focusWidget();
            if (from != nullptr) MoveFocusWithinParent(from, forward);
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Next or previous control of the same parent in the focus chain, wrapping.
void TForm::MoveFocusWithinParent(QWidget* from, bool forward) {
    QWidget* parent = from->parentWidget();
    QWidget* candidate = from;
    for (;;) {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate == nullptr || candidate == from) return;
        if (candidate->parentWidget() == parent && candidate->isEnabled() && candidate->isVisible() &&
            (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

}  // namespace forms
