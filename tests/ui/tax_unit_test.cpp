// The calculator's window, built from its real description, driven with
// QTest key and mouse events under the offscreen platform.

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "forms/appearance.h"
#include "forms/jpeg_image.h"
#include "messages/exceptions.h"
#include "tests/support/shown_form.h"
#include "ui/Tax_Unit.h"

class TaxUnitTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form_;

    // A shown, active window, as the program starts it.
    TForm1& ShowForm() {
        form_ = test_support::ShowActiveForm();
        return *form_;
    }

    QWidget* Control(const QString& name) { return form_->findChild<QWidget*>(name); }

private slots:
    void initTestCase() {
        QApplication::setStyle(QStringLiteral("Windows"));
        forms::RegisterJpegImage();
    }
    void cleanup() {
        form_.reset();
        forms::TForm::SetDisplayPixelsPerInchForTesting(0);
    }

    // --- the description ---------------------------------------------------

    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");  // relative to the parent
        QTest::newRow("Image1") << "Image1" << QRect(8, 200, 81, 33);
        QTest::newRow("GroupBox1") << "GroupBox1" << QRect(16, 16, 241, 169);
        QTest::newRow("Label2") << "Label2" << QRect(32, 24, 24, 19);
        QTest::newRow("Label3") << "Label3" << QRect(32, 56, 24, 19);
        QTest::newRow("Label4") << "Label4" << QRect(32, 88, 24, 19);
        QTest::newRow("edits are 19 high from their font") << "Edit1" << QRect(64, 24, 121, 19);
        QTest::newRow("Edit2") << "Edit2" << QRect(64, 56, 121, 19);
        QTest::newRow("Edit3") << "Edit3" << QRect(64, 88, 121, 19);
        QTest::newRow("Button1") << "Button1" << QRect(48, 128, 60, 25);
        QTest::newRow("Button2") << "Button2" << QRect(128, 128, 60, 25);
    }
    void geometry() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        ShowForm();
        QCOMPARE(Control(name)->geometry(), rect);
    }

    void frameAndPlacement() {
        TForm1& form = ShowForm();
        QCOMPARE(form.size(), QSize(273, 237));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.pos(), QPoint(192, 106));
        QCOMPARE(form.windowTitle(), QStringLiteral("澄岚个人所得税计算器 Ver1.0 "));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowIcon().isNull() || form.windowIcon().cacheKey() == qApp->windowIcon().cacheKey());
    }

    void texts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("group caption keeps its trailing blank") << "GroupBox1"
                                                                << "Tax Calculator ";
        QTest::newRow("Label2") << "Label2"
                                << "薪金";
        QTest::newRow("Label3") << "Label3"
                                << "基数";
        QTest::newRow("Label4") << "Label4"
                                << "税款";
        QTest::newRow("Edit1") << "Edit1"
                               << "请输入当月薪金";
        QTest::newRow("Edit2") << "Edit2"
                               << "1000";
        QTest::newRow("Edit3") << "Edit3"
                               << "本月应缴税款为";
        QTest::newRow("Button1") << "Button1"
                                 << "计算";
        QTest::newRow("Button2") << "Button2"
                                 << "退出";
    }
    void texts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        ShowForm();
        QWidget* control = Control(name);
        const char* property = qobject_cast<forms::TGroupBox*>(control) != nullptr ? "title" : "text";
        QCOMPARE(control->property(property).toString(), text);
    }

    // The description's typefaces map to installed families, each list
    // naming the face for the other script too.
    void fonts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<int>("pixels");
        const QStringList dialog = {"DejaVu Sans", "AR PL UMing CN"};
        const QStringList song = {"AR PL UMing CN", "DejaVu Sans"};
        QTest::newRow("form font: MS Sans Serif, -11") << "Form1" << dialog << 11;
        QTest::newRow("edits take the form font") << "Edit1" << dialog << 11;
        QTest::newRow("group takes the form font") << "GroupBox1" << dialog << 11;
        QTest::newRow("Label1 takes the form font") << "Label1" << dialog << 11;
        QTest::newRow("captions: 宋体, -12") << "Label2" << song << 12;
        QTest::newRow("buttons: 宋体, -12") << "Button1" << song << 12;
    }
    void fonts() {
        QFETCH(QString, name);
        QFETCH(QStringList, families);
        QFETCH(int, pixels);
        ShowForm();
        QWidget* control = name == QLatin1String("Form1") ? form_.get() : Control(name);
        QCOMPARE(control->font().families(), families);
        QCOMPARE(control->font().pixelSize(), pixels);
    }

    void substituteFontsKeepTheDesignedMetrics() {
        ShowForm();
        // "0" is 13 pixels high in the form font, so the layout is not scaled.
        QCOMPARE(forms::TextHeightOf(form_->font()), 13);
        QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("DejaVu Sans"));
        QVERIFY(QFontInfo(form_->Label2->font()).family().startsWith(QStringLiteral("AR PL UMing")));
    }

    void lookDetails() {
        TForm1& form = ShowForm();
        QCOMPARE(form.GroupBox1->FrameTop(), 5);  // 13 / 2 - 1
        QVERIFY(!form.GroupBox1->Ctl3D());
        QVERIFY(form.Edit1->IsFlat());
        // 12-pixel text centred in a 19-pixel box, rounding down.
        QCOMPARE(form.Label2->TextTop(), 3);
        QCOMPARE(form.Label1->width(), QFontMetrics(form.font()).horizontalAdvance(form.Label1->text()));
        QCOMPARE(form.Label1->pos(), QPoint(120, 216));
    }

    void cursors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("shape");
        QTest::newRow("Button1 hand") << "Button1" << int(Qt::PointingHandCursor);
        QTest::newRow("Button2 hand") << "Button2" << int(Qt::PointingHandCursor);
        QTest::newRow("Edit1 text") << "Edit1" << int(Qt::IBeamCursor);
        QTest::newRow("Edit3 text") << "Edit3" << int(Qt::IBeamCursor);
        QTest::newRow("Label2 arrow") << "Label2" << int(Qt::ArrowCursor);
        QTest::newRow("GroupBox1 arrow") << "GroupBox1" << int(Qt::ArrowCursor);
    }
    void cursors() {
        QFETCH(QString, name);
        QFETCH(int, shape);
        ShowForm();
        QCOMPARE(int(Control(name)->cursor().shape()), shape);
    }

    // Screen readers and magnifiers name each edit by its label, the group by
    // its caption and the picture by a short description.
    void everyControlHasAnAccessibleName_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("salary: its label") << "Edit1"
                                           << "薪金";
        QTest::newRow("base: its label") << "Edit2"
                                         << "基数";
        QTest::newRow("tax: its label") << "Edit3"
                                        << "税款";
        QTest::newRow("group: its caption") << "GroupBox1"
                                            << "Tax Calculator ";
        QTest::newRow("picture: what it shows") << "Image1"
                                                << "Chenglan Studio logo";
    }
    void everyControlHasAnAccessibleName() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        ShowForm();
        QVERIFY(Control(control) != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Control(control));
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    // The window is a frame to a screen reader, the group a grouping, the
    // logo a graphic: none a filler.
    void theWindowsOwnWidgetsHaveTheirRoles() {
        TForm1& form = ShowForm();
        const auto role = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->role();
        };
        QCOMPARE(role(&form), QAccessible::Window);
        QCOMPARE(role(Control("GroupBox1")), QAccessible::Grouping);
        QCOMPARE(role(Control("Image1")), QAccessible::Graphic);
        QCOMPARE(QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Name), form.windowTitle());
    }

    // --- the picture -------------------------------------------------------

    void pictureIsDecodedAndItsBottomRowClipped() {
        TForm1& form = ShowForm();
        const forms::TGraphic* picture = form.Image1->Picture();
        QVERIFY(picture != nullptr);
        QCOMPARE(QSize(picture->Width(), picture->Height()), QSize(81, 34));
        const QImage shown = form.Image1->grab().toImage();
        QCOMPARE(shown.size(), QSize(81, 33));
        // The last row shown is the picture's row 32, not its (red) row 33.
        const QImage& source = picture->Image();
        QCOMPARE(shown.pixelColor(40, 32).rgb(), source.pixelColor(40, 32).rgb());
        QVERIFY(source.pixelColor(40, 33).red() > source.pixelColor(40, 32).red());
    }

    // On a display of twice the resolution the form doubles, and the logo
    // with it: drawn from its pixels at twice their size, not left at its
    // own in the corner of a control twice as large.
    void pictureScalesWithTheForm() {
        forms::TForm::SetDisplayPixelsPerInchForTesting(192);
        TForm1& form = ShowForm();
        const int m = forms::TextHeightOf(form.font());
        const QImage& source = form.Image1->Picture()->Image();
        const QImage shown = form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(forms::MulDiv(81, m, 13), forms::MulDiv(33, m, 13)));
        // Each shown pixel against the source pixel it stands for: smooth
        // scaling blends neighbours, so a pixel is near its source (25 on
        // average here; 315 for the picture left at its own size).
        long long difference = 0;
        int far = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor a = shown.pixelColor(x, y);
                const QColor b = source.pixelColor(std::min(x * 13 / m, source.width() - 1),
                                                   std::min(y * 13 / m, source.height() - 1));
                const int d = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                              std::abs(a.blue() - b.blue());
                difference += d;
                far += d > 192 ? 1 : 0;
            }
        }
        const int pixels = shown.width() * shown.height();
        QVERIFY2(difference / pixels < 60, qPrintable(QString::number(difference / pixels)));
        QVERIFY2(far < pixels / 10, qPrintable(QString::number(far)));
    }

    // --- focus and keys ----------------------------------------------------

    void startsInEdit1WithThePromptSelected() {
        TForm1& form = ShowForm();
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        QCOMPARE(form.Edit1->selectedText(), QStringLiteral("请输入当月薪金"));
        QTest::keyClicks(form.Edit1, QStringLiteral("5000"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("5000"));
    }

    void tabCyclesThroughTheFields() {
        TForm1& form = ShowForm();
        const QList<QWidget*> cycle = {form.Edit2, form.Edit3, form.Button1, form.Button2, form.Edit1};
        for (QWidget* expected : cycle) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        const QList<QWidget*> back = {form.Button2, form.Button1, form.Edit3, form.Edit2, form.Edit1};
        for (QWidget* expected : back) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
    }

    void keyboardEntrySelectsButMouseEntryDoesNot() {
        TForm1& form = ShowForm();
        QTest::keyClick(form.Edit1, Qt::Key_Tab);
        QCOMPARE(form.Edit2->selectedText(), QStringLiteral("1000"));
        QTest::mouseClick(form.Edit3, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), form.Edit3);
        QVERIFY(!form.Edit3->hasSelectedText());
        QCOMPARE(form.Edit3->text(), QStringLiteral("本月应缴税款为"));
        // Back into Edit1 by Shift+Tab: selected, and not emptied.
        QTest::keyClick(form.Edit3, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(form.Edit2, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        QCOMPARE(form.Edit1->selectedText(), QStringLiteral("请输入当月薪金"));
    }

    void arrowKeys_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("to");
        QTest::newRow("Right on Button1") << "Button1" << int(Qt::Key_Right) << 0 << "Button2";
        QTest::newRow("Down on Button2 wraps to Edit1") << "Button2" << int(Qt::Key_Down) << 0 << "Edit1";
        QTest::newRow("Right on Button2 wraps to Edit1") << "Button2" << int(Qt::Key_Right) << 0 << "Edit1";
        QTest::newRow("Up on Button1 goes to Edit3") << "Button1" << int(Qt::Key_Up) << 0 << "Edit3";
        QTest::newRow("Left on Button1 goes to Edit3") << "Button1" << int(Qt::Key_Left) << 0 << "Edit3";
        QTest::newRow("Alt+Right moves nothing")
            << "Button1" << int(Qt::Key_Right) << int(Qt::AltModifier) << "Button1";
        QTest::newRow("Down stays in an edit") << "Edit2" << int(Qt::Key_Down) << 0 << "Edit2";
        QTest::newRow("Up stays in an edit") << "Edit1" << int(Qt::Key_Up) << 0 << "Edit1";
        QTest::newRow("Left stays in an edit") << "Edit3" << int(Qt::Key_Left) << 0 << "Edit3";
    }
    void arrowKeys() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, to);
        ShowForm();
        Control(from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Control(from), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget()->objectName(), to);
    }

    void arrowKeysMoveTheCaretInAnEdit() {
        TForm1& form = ShowForm();
        form.Edit2->setFocus(Qt::MouseFocusReason);
        form.Edit2->setCursorPosition(2);
        QTest::keyClick(form.Edit2, Qt::Key_Up);
        QCOMPARE(form.Edit2->cursorPosition(), 1);
        QTest::keyClick(form.Edit2, Qt::Key_Down);
        QTest::keyClick(form.Edit2, Qt::Key_Right);
        QCOMPARE(form.Edit2->cursorPosition(), 3);
    }

    void enterKey_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("calculates");
        QTest::addColumn<bool>("closes");
        QTest::newRow("in Edit1") << "Edit1" << 0 << true << false;
        QTest::newRow("in Edit2") << "Edit2" << 0 << true << false;
        QTest::newRow("in Edit3") << "Edit3" << 0 << true << false;
        QTest::newRow("on Button1") << "Button1" << 0 << true << false;
        QTest::newRow("on Button2 closes") << "Button2" << 0 << false << true;
        QTest::newRow("Shift+Enter") << "Edit1" << int(Qt::ShiftModifier) << false << false;
        QTest::newRow("Ctrl+Enter") << "Edit1" << int(Qt::ControlModifier) << false << false;
        QTest::newRow("Alt+Enter") << "Edit1" << int(Qt::AltModifier) << false << false;
        QTest::newRow("Shift+Enter on Button2") << "Button2" << int(Qt::ShiftModifier) << false << false;
    }
    void enterKey() {
        QFETCH(QString, focus);
        QFETCH(int, modifiers);
        QFETCH(bool, calculates);
        QFETCH(bool, closes);
        TForm1& form = ShowForm();
        form.Edit1->setText(QStringLiteral("5000"));
        Control(focus)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Control(focus), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.Edit3->text(), calculates ? QStringLiteral("475") : QStringLiteral("本月应缴税款为"));
        QCOMPARE(form.isVisible(), !closes);
    }

    void keypadEnterCountsAsEnter() {
        TForm1& form = ShowForm();
        form.Edit1->setText(QStringLiteral("3000"));
        QTest::keyClick(form.Edit1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(form.Edit3->text(), QStringLiteral("175"));
    }

    void escapeDoesNothing() {
        TForm1& form = ShowForm();
        form.Edit1->setText(QStringLiteral("5000"));
        for (QWidget* w : {static_cast<QWidget*>(form.Edit1), static_cast<QWidget*>(form.Button2)}) {
            w->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(form.isVisible());
            QCOMPARE(form.Edit3->text(), QStringLiteral("本月应缴税款为"));
            QCOMPARE(QApplication::focusWidget(), w);
        }
    }

    void spaceClicksTheFocusedButton() {
        TForm1& form = ShowForm();
        form.Edit1->setText(QStringLiteral("5000"));
        form.Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Button1, Qt::Key_Space);
        QCOMPARE(form.Edit3->text(), QStringLiteral("475"));
        form.Button2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Button2, Qt::Key_Space);
        QVERIFY(!form.isVisible());
    }

    void defaultEmphasisFollowsTheActiveButton() {
        TForm1& form = ShowForm();
        QCOMPARE(form.ActiveButton(), form.Button1);
        QVERIFY(form.Button1->isDefault() && !form.Button2->isDefault());
        // Drawn: the active button's outer pixel is the window-frame colour.
        const QColor frame = forms::ColorOf(forms::SystemColor::kWindowFrame);
        QCOMPARE(form.Button1->grab().toImage().pixelColor(30, 0), frame);
        QVERIFY(form.Button2->grab().toImage().pixelColor(30, 0) != frame);
        form.Button2->setFocus(Qt::TabFocusReason);
        QCOMPARE(form.ActiveButton(), form.Button2);
        QVERIFY(!form.Button1->isDefault() && form.Button2->isDefault());
        form.Edit3->setFocus(Qt::TabFocusReason);
        QCOMPARE(form.ActiveButton(), form.Button1);
        QVERIFY(form.Button1->isDefault() && !form.Button2->isDefault());
    }

    // --- mouse -------------------------------------------------------------

    void clickIntoEdit1EmptiesItEveryTime() {
        TForm1& form = ShowForm();
        QTest::mouseClick(form.Edit1, Qt::LeftButton, {}, QPoint(10, 8));
        QCOMPARE(form.Edit1->text(), QString());
        QTest::keyClicks(form.Edit1, QStringLiteral("8000"));
        QTest::mouseClick(form.Edit1, Qt::LeftButton, {}, QPoint(10, 8));
        QCOMPARE(form.Edit1->text(), QString());
    }

    void edit1ClickNeedsALeftPressAndReleaseInside() {
        TForm1& form = ShowForm();
        QSignalSpy clicks(form.Edit1, &forms::TEdit::clicked);
        QTest::mouseClick(form.Edit1, Qt::RightButton, {}, QPoint(10, 8));
        QCOMPARE(clicks.count(), 0);
        QTest::mousePress(form.Edit1, Qt::LeftButton, {}, QPoint(10, 8));
        QTest::mouseRelease(form.Edit1, Qt::LeftButton, {}, QPoint(300, 8));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(form.Edit1->text(), QStringLiteral("请输入当月薪金"));
        // A double click is one click: its second press arrives as a double-
        // click event and starts none. (QTest sends only that event for it.)
        QTest::mouseClick(form.Edit1, Qt::LeftButton, {}, QPoint(10, 8));
        QTest::mouseDClick(form.Edit1, Qt::LeftButton, {}, QPoint(10, 8));
        QTest::mouseRelease(form.Edit1, Qt::LeftButton, {}, QPoint(10, 8));
        QCOMPARE(clicks.count(), 1);
    }

    void keyboardFocusNeverRunsEdit1Click() {
        TForm1& form = ShowForm();
        form.Edit1->setText(QStringLiteral("5000"));
        QTest::keyClick(form.Edit1, Qt::Key_Tab);
        QTest::keyClick(form.Edit2, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(form.Edit1->text(), QStringLiteral("5000"));
    }

    void clicksOnTheOtherEditsOnlyPlaceTheCaret() {
        TForm1& form = ShowForm();
        QTest::mouseClick(form.Edit2, Qt::LeftButton, {}, QPoint(10, 8));
        QTest::mouseClick(form.Edit3, Qt::LeftButton, {}, QPoint(10, 8));
        QCOMPARE(form.Edit2->text(), QStringLiteral("1000"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("本月应缴税款为"));
    }

    void mouseClicksTheButtons() {
        TForm1& form = ShowForm();
        form.Edit1->setText(QStringLiteral("101000.01"));
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.Edit3->text(), QStringLiteral("29625.0045"));
        QTest::mouseClick(form.Button2, Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }

    // --- the handlers ------------------------------------------------------

    void failedCalculationLeavesEveryFieldAsItWas() {
        TForm1& form = ShowForm();
        form.Edit1->setText(QStringLiteral("abc"));
        form.Edit3->setText(QStringLiteral("typed"));
        try {
            form.Button1Click();
            QFAIL("no exception");
        } catch (const messages::EConvertError& e) {
            QCOMPARE(QString::fromStdString(e.Message()),
                     QStringLiteral("'abc' is not a valid floating point value"));
        }
        QCOMPARE(form.Edit1->text(), QStringLiteral("abc"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("1000"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("typed"));
        // The empty salary left by a click fails the same way.
        form.Edit1Click();
        QVERIFY_THROWS_EXCEPTION(messages::EConvertError, form.Button1Click());
        QCOMPARE(form.Edit3->text(), QStringLiteral("typed"));
        // Corrected, it calculates and replaces what was typed.
        form.Edit1->setText(QStringLiteral("8888.88"));
        form.Button1Click();
        QCOMPARE(form.Edit3->text(), QStringLiteral("1202.776"));
    }

    // The window reads and writes with the separator it is given.
    void calculatesWithTheGivenSeparator() {
        TForm1& form = ShowForm();
        form.SetNumberFormat({','});
        form.Edit1->setText(QStringLiteral("1500,5"));
        form.Button1Click();
        QCOMPARE(form.Edit3->text(), QStringLiteral("25,05"));
        form.Edit1->setText(QStringLiteral("1500.5"));
        QVERIFY_THROWS_EXCEPTION(messages::EConvertError, form.Button1Click());
        QCOMPARE(form.Edit3->text(), QStringLiteral("25,05"));
    }

    // --- other displays ----------------------------------------------------

    void scalesForAnotherResolution() {
        forms::TForm::SetDisplayPixelsPerInchForTesting(120);
        TForm1& form = ShowForm();
        // 120 ppi: the display's default font is 13 pixels, not 11, so the
        // form font grows to 11 * 120 / 96 = 13.75, rounded to 14 pixels.
        QCOMPARE(form.font().pixelSize(), 14);
        const int m = forms::TextHeightOf(form.font());
        QVERIFY(m != 13);
        QCOMPARE(form.size(), QSize(forms::MulDiv(273, m, 13), forms::MulDiv(237, m, 13)));
        const QRect g = form.Button2->geometry();
        QCOMPARE(g.left(), forms::MulDiv(128, m, 13));
        QCOMPARE(g.right() + 1, forms::MulDiv(128 + 60, m, 13));
        QCOMPARE(g.bottom() + 1, forms::MulDiv(128 + 25, m, 13));
        // Own fonts scale by the same ratio; edits keep their font's height.
        QCOMPARE(form.Label2->font().pixelSize(), forms::MulDiv(12, m, 13));
        QCOMPARE(form.Edit1->height(), forms::TextHeightOf(form.Edit1->font()) + 6);
    }

    void keepsTheDesignAt96PixelsPerInch() {
        forms::TForm::SetDisplayPixelsPerInchForTesting(96);
        TForm1& form = ShowForm();
        QCOMPARE(form.size(), QSize(273, 237));
        QCOMPARE(form.font().pixelSize(), 11);
    }
};

QTEST_MAIN(TaxUnitTest)
#include "tax_unit_test.moc"
