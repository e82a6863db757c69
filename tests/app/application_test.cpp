// The application object in-process: title, error box, full-stop rule,
// floating-point state, start-up show request and locale changes.

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/application.h"
#include "app/error_box.h"
#include "app/error_display.h"
#include "app/platform.h"
#include "app/title.h"
#include "calc/fpu.h"
#include "forms/event_errors.h"
#include "forms/jpeg_image.h"
#include "messages/exceptions.h"
#include "tests/support/shown_form.h"
#include "ui/Tax_Unit.h"

namespace {

// Every error box the application shows, recorded and closed with OK.
struct ShownBox {
    QString title;
    QString text;
    bool stop_sign;
    QStringList buttons;  // the texts of its buttons
    Qt::WindowModality modality;
    bool was_active_modal;
    bool form_stayed_open_when_clicked;
    QSize size;              // the box's size on the screen
    QString message;         // the message as the box shows it
    int message_lines;       // how many lines it takes there
    QString accessible;      // the message as a screen reader reads it
    QAccessible::Role role;  // what the box is to a screen reader
    QString accessible_name;
    QStringList accessible_texts;  // every text in the box's accessible tree
    QPoint centre;                 // the centre of the box and its frame on the screen
};

// The names, descriptions and values below an accessible object, hidden ones
// too: what a screen reader can read of it.
void CollectTexts(QAccessibleInterface* parent, QStringList& texts) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child == nullptr) continue;
        for (const QAccessible::Text kind :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
            if (const QString text = child->text(kind); !text.isEmpty()) texts << text;
        }
        CollectTexts(child, texts);
    }
}

class BoxRecorder : public QObject {
public:
    QList<ShownBox> boxes;
    QPointer<QWidget> probe_window;    // clicked while the box is open
    std::function<void()> while_open;  // runs while the box is open

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<app::ErrorBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            ShownBox shown{};
            shown.title = box->windowTitle();
            shown.text = box->Message();
            shown.stop_sign = box->ShowsStopSign();
            for (const QPushButton* button : box->findChildren<QPushButton*>())
                shown.buttons << button->text();
            shown.modality = box->windowModality();
            shown.form_stayed_open_when_clicked = true;
            QTimer::singleShot(0, box, [this, box, shown]() mutable {
                shown.was_active_modal = QApplication::activeModalWidget() == box;
                shown.size = box->size();
                if (const auto* label = box->findChild<QLabel*>(QStringLiteral("message"))) {
                    shown.message = label->text();
                    shown.message_lines = label->height() / label->fontMetrics().height();
                    if (QAccessibleInterface* a =
                            QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label)))
                        shown.accessible = a->text(QAccessible::Name);
                }
                if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box)) {
                    shown.role = a->role();
                    shown.accessible_name = a->text(QAccessible::Name);
                    CollectTexts(a, shown.accessible_texts);
                }
                shown.centre = box->frameGeometry().center();
                if (while_open) {
                    shown.was_active_modal = QTest::qWaitForWindowActive(box) && shown.was_active_modal;
                    while_open();
                }
                if (probe_window != nullptr && probe_window->windowHandle() != nullptr) {
                    // A real click on the exit button, through the window
                    // system: blocked while the box is modal.
                    auto* exit = probe_window->findChild<QWidget*>(QStringLiteral("Button2"));
                    const QPoint at = exit->mapTo(probe_window, exit->rect().center());
                    QTest::mouseClick(probe_window->windowHandle(), Qt::LeftButton, {}, at);
                    shown.form_stayed_open_when_clicked = probe_window->isVisible();
                }
                boxes << shown;
                box->OkButton()->click();
            });
        }
        return false;
    }
};

// Throws one kind of exception, when asked or from its event handling.
class Thrower : public QObject {
public:
    explicit Thrower(int kind) : kind_(kind) {}

    void Throw() const {
        class ECancelled : public messages::EAbort {
            using EAbort::EAbort;
        };
        switch (kind_) {
            case 0:
                throw messages::EAbort("quiet");
            case 1:
                throw std::runtime_error("disk on fire");
            case 2:
                throw 42;
            case 3:
                throw messages::EConvertError("");
            default:
                throw ECancelled("quiet too");
        }
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) Throw();
        return QObject::event(event);
    }

private:
    int kind_;
};

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

    app::TApplication& application_ = *static_cast<app::TApplication*>(qApp);
    BoxRecorder recorder_;
    std::unique_ptr<TForm1> form_;

    TForm1& ShowForm() {
        form_ = test_support::ShowActiveForm();
        return *form_;
    }

    // Enter in Edit1 with a salary: the whole path of a real key press.
    void Calculate(const QString& salary) {
        form_->Edit1->setText(salary);
        form_->Edit1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form_->Edit1, Qt::Key_Return);
    }

private slots:
    void initTestCase() {
        qApp->installEventFilter(&recorder_);
        forms::RegisterJpegImage();
    }
    void init() {
        recorder_.boxes.clear();
        recorder_.probe_window = nullptr;
        recorder_.while_open = nullptr;
    }
    void cleanup() { form_.reset(); }

    void titleComesFromThisProgram() {
        // "application_tests": the first character is kept as it is.
        QCOMPARE(application_.Title(), QStringLiteral("application_tests"));
        QCOMPARE(QCoreApplication::applicationName(), application_.Title());
    }

    // --- the error box -------------------------------------------------

    void failedCalculationShowsTheBoxAndKeepsEdit3() {
        TForm1& form = ShowForm();
        recorder_.probe_window = &form;
        form.Edit3->setText(QStringLiteral("kept"));
        Calculate(QStringLiteral("abc"));
        QCOMPARE(recorder_.boxes.size(), 1);
        const ShownBox& box = recorder_.boxes.first();
        QCOMPARE(box.title, application_.Title());
        QCOMPARE(box.text, QStringLiteral("'abc' is not a valid floating point value."));
        QVERIFY(box.stop_sign);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        // To a screen reader: an alert named by its caption, holding the
        // message once and the OK button.
        QCOMPARE(box.role, QAccessible::AlertMessage);
        QCOMPARE(box.accessible_name, application_.Title());
        QCOMPARE(box.accessible_texts.filter(box.text).size(), 1);
        QCOMPARE(box.accessible_texts.join(QLatin1Char('\n')).count(box.text), 1);
        QVERIFY(box.accessible_texts.contains(QStringLiteral("OK")));
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY(box.was_active_modal);
        QVERIFY(box.form_stayed_open_when_clicked);
        QCOMPARE(form.Edit3->text(), QStringLiteral("kept"));
        // The window is active again and a corrected entry calculates.
        QTRY_VERIFY(form.isActiveWindow());
        Calculate(QStringLiteral("5000"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("475"));
        QCOMPARE(recorder_.boxes.size(), 1);
    }

    // Copy puts the message on the clipboard, as users of message boxes
    // expect; the box stays open.
    void copyTakesTheMessage() {
        app::ErrorBox box(QStringLiteral("Tax_project"),
                          QStringLiteral("'abc' is not a valid floating point value."), 480);
        box.show();
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), box.Message());
        QVERIFY(box.isVisible());
    }

    // A message longer than any screen is wide wraps inside a box of sensible
    // width, breaking inside the salary where it has no blank; nothing is cut.
    void longMessageWrapsInsideTheBox() {
        ShowForm();
        QString salary;
        for (int i = 0; i < 25; ++i) salary += QStringLiteral("12345abcde");
        Calculate(salary);
        QCOMPARE(recorder_.boxes.size(), 1);
        const ShownBox& box = recorder_.boxes.first();
        constexpr int kSensibleWidth = 640;
        QVERIFY2(box.size.width() <= kSensibleWidth, qPrintable(QString::number(box.size.width())));
        QVERIFY2(box.message_lines >= 3, qPrintable(QString::number(box.message_lines)));
        // Broken by the layout alone: the text, the box's text and what a
        // screen reader reads are the message, character for character.
        const QString message = QStringLiteral("'%1' is not a valid floating point value.").arg(salary);
        QCOMPARE(box.message, message);
        QCOMPARE(box.text, message);
        QCOMPARE(box.accessible, message);
        // Centred on the screen, at its final size.
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((box.centre - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(box.centre.x()).arg(box.centre.y())));
    }

    // While the box is open, Edit1 keeps its selection but does not show it;
    // when the window is active again, the selection shows unchanged.
    void selectionIsHiddenWhileTheWindowIsInactive() {
        TForm1& form = ShowForm();
        const QColor highlight = form.Edit1->palette().color(QPalette::Active, QPalette::Highlight);
        const auto highlighted_pixels = [&] {
            const QImage image = form.Edit1->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == highlight;
            return count;
        };
        int while_inactive = -1;
        QString selected_while_inactive;
        recorder_.while_open = [&] {
            while_inactive = highlighted_pixels();
            selected_while_inactive = form.Edit1->selectedText();
        };
        form.Edit1->setText(QStringLiteral("abc"));
        form.Edit1->setFocus(Qt::TabFocusReason);
        form.Edit1->selectAll();
        QTest::keyClick(form.Edit1, Qt::Key_Return);
        QCOMPARE(recorder_.boxes.size(), 1);
        QCOMPARE(selected_while_inactive, QStringLiteral("abc"));
        QCOMPARE(while_inactive, 0);
        QTRY_VERIFY(form.isActiveWindow());
        QTRY_VERIFY(form.Edit1->hasFocus());
        QCOMPARE(form.Edit1->selectedText(), QStringLiteral("abc"));
        QVERIFY(highlighted_pixels() > 0);
    }

    void overflowIsReportedAndTheNextCalculationIsNormal() {
        TForm1& form = ShowForm();
        Calculate(QStringLiteral("1e309"));
        QCOMPARE(recorder_.boxes.size(), 1);
        QCOMPARE(recorder_.boxes.first().text, QStringLiteral("Floating point overflow."));
#if !defined(TAX_SOFT_EXTENDED)
        QCOMPARE(calc::ReadFpuControlWord(), calc::kCalculationControlWord);
#endif
        Calculate(QStringLiteral("4595.435"));
        form.Edit2->setText(QStringLiteral("3500"));
        Calculate(QStringLiteral("4595.435"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("84.5435"));
    }

    void exceptionsOfAnyKindAreShown_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("EAbort is silent") << 0 << QString();
        QTest::newRow("std::exception") << 1 << "disk on fire.";
        QTest::newRow("anything else") << 2 << "Unknown exception.";
        QTest::newRow("an empty message") << 3 << "";
        QTest::newRow("a descendant of EAbort is silent too") << 4 << QString();
    }
    // Through both ways an exception reaches the application: from a handler
    // bound by a description (the form toolkit hands it over), and escaping
    // any other event handling (caught in notify).
    void exceptionsOfAnyKindAreShown() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        Thrower thrower(kind);
        recorder_.boxes.clear();
        try {
            thrower.Throw();
        } catch (...) {
            forms::HandleEventException(std::current_exception());
        }
        QEvent user(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &user);
        if (shown.isNull()) {
            QVERIFY(recorder_.boxes.isEmpty());
        } else {
            QCOMPARE(recorder_.boxes.size(), 2);
            QCOMPARE(recorder_.boxes.at(0).text, shown);
            QCOMPARE(recorder_.boxes.at(1).text, shown);
        }
    }

    // --- failed start ------------------------------------------------------

    void failedStartText() {
        app::ExceptionReport report;
        report.class_name = "EReadError";
        report.message = "the description is broken";
        report.address = reinterpret_cast<const void*>(&app::FailedStartText);
        const QString text = QString::fromStdString(app::FailedStartText(report));
        const QRegularExpression form(
            QStringLiteral("^Exception EReadError in module application_tests at [0-9A-F]{8}\\.\r\n"
                           "the description is broken\\.\r\n$"));
        QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
        // The simpler rule: no second full stop, none for an empty message,
        // but one after ")" (which the error box would not add).
        report.message = "ends in a full stop.";
        QVERIFY(app::FailedStartText(report).ends_with("ends in a full stop.\r\n"));
        report.message = "";
        QVERIFY(app::FailedStartText(report).ends_with(".\r\n\r\n"));
        report.message = "(see above)";
        QVERIFY(app::FailedStartText(report).ends_with("(see above).\r\n"));
        report.message = std::string(5000, 'x');
        QCOMPARE(app::FailedStartText(report).size(), std::size_t(1023));
    }

    // --- start and end -----------------------------------------------------

    void localeChangeRereadsTheSeparator() {
        if (qEnvironmentVariableIsEmpty("LOCPATH")) QSKIP("LOCPATH with the test locales is not set");
        TForm1& form = ShowForm();
        auto& application = *static_cast<app::TApplication*>(qApp);
        application.KeepNumberFormatOf(form);
        qputenv("LC_ALL", "de_DE.UTF-8");
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(application.NumberFormat().decimal_separator, ',');
        Calculate(QStringLiteral("1500,5"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("25,05"));
        qputenv("LC_ALL", "C");
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(application.NumberFormat().decimal_separator, '.');
        Calculate(QStringLiteral("1500.5"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("25.05"));
    }
};

int main(int argc, char** argv) {
    calc::ResetFloatingPointState();
    app::TApplication application(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
