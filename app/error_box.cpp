#include "app/error_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "app/message_text.h"

namespace app {
namespace {

// The gap between the stop sign and the message, in pixels.
constexpr int kIconGap = 7;

// An error box is an alert to assistive technology, as the toolkit's own
// message boxes are: its name is its caption, and a screen reader speaks it
// with its text when it opens.
QAccessibleInterface* AlertFactory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(ErrorBox::staticMetaObject.className()) && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    }
    return nullptr;
}

void InstallAlertFactoryOnce() {
    static const bool installed = [] {
        QAccessible::installFactory(AlertFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

ErrorBox::ErrorBox(const QString& title, const QString& message, int max_message_width, QWidget* parent)
    : QDialog(parent), message_(message), icon_(new QLabel(this)), ok_(nullptr) {
    InstallAlertFactoryOnce();
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon_->setPixmap(style()
                         ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                         .pixmap(QSize(icon_size, icon_size), devicePixelRatio()));
    icon_->setVisible(ShowsStopSign());

    auto* text = new MessageText(message, max_message_width, this);
    text->setObjectName(QStringLiteral("message"));
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->setContentsMargins(2, 0, 0, 0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this) != 0);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon_, 0, 0, Qt::AlignTop);
    grid->setColumnMinimumWidth(1, ShowsStopSign() ? kIconGap : 0);
    grid->addWidget(text, 0, 2);
    grid->addWidget(buttons, 1, 0, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

bool ErrorBox::ShowsStopSign() const { return !icon_->pixmap().isNull(); }

void ErrorBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void ErrorBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(message_);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace app
