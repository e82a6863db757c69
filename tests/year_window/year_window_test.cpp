// The year window in-process: what it shows against what taxcalc writes for
// the same year, problems next to their fields, the chooser, the inputs kept
// between runs, and what it writes out (text, CSV, PDF).

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/platform.h"
#include "year_window/announcer.h"
#include "year_window/deduction_dialog.h"
#include "year_window/year_chart.h"
#include "year_window/year_sheet.h"
#include "year_window/year_window.h"

namespace {

// taxcalc's answer to ARGS with INPUT on its standard input, line by line.
QStringList Taxcalc(const QStringList& args, const QString& input) {
    QProcess process;
    process.start(QStringLiteral(TAXCALC), args);
    process.write(input.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) qFatal("taxcalc did not finish");
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

template <typename T>
T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QLatin1String(name));
    if (child == nullptr) qFatal("no %s", name);
    return child;
}

// Types TEXT into a field, as a person does: the field entered, what was in
// it selected, the keys.
void Type(QWidget* window, const char* name, const QString& text) {
    auto* edit = Child<QLineEdit>(window, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Other scripts than Latin come from an input method, committed whole.
    bool latin = true;
    for (const QChar c : text) latin = latin && c.unicode() < 0x80;
    if (latin)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

void Choose(QWidget* window, const char* name, const QVariant& data) {
    auto* box = Child<QComboBox>(window, name);
    box->setCurrentIndex(box->findData(data));
}

QStringList TableRow(QWidget* window, int row) {
    auto* table = Child<QTableWidget>(window, "resultTable");
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return cells;
}

// What was typed into a month's cell (empty: it takes the figure above).
QString Typed(const QTableWidget* months, int row, int column) {
    const QTableWidgetItem* cell = months->item(row, column);
    return cell != nullptr ? cell->text() : QString();
}

QString Yuan(qint64 fen) {
    return QStringLiteral("%1.%2").arg(fen / 100).arg(fen % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace

class YearWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The window as designed, in Chinese, whatever the machine's locale;
    // the English window has a case of its own.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
    void init() {
        // Each case starts with nothing remembered.
        QSettings().clear();
        window_ = std::make_unique<YearWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void random_years_equal_taxcalc_data();
    void random_years_equal_taxcalc();
    void bonus_and_settlement_equal_taxcalc_data();
    void bonus_and_settlement_equal_taxcalc();
    void a_month_typed_in_the_table();
    void a_raise_filled_into_the_later_months();
    void bad_input_marks_its_field_and_keeps_the_rest_data();
    void bad_input_marks_its_field_and_keeps_the_rest();
    void a_bad_month_cell_is_named();
    void a_problem_of_the_whole_year_is_said_below_the_button();
    void rules_not_yet_law_cannot_be_chosen();
    void chooser_fills_only_when_accepted();
    void chooser_refuses_a_share_above_the_cap();
    void inputs_are_kept_between_runs_and_forgotten();
    void csv_text_and_pdf_are_what_the_window_shows();
    void a_file_that_cannot_be_written_says_why();
    void saving_starts_in_the_documents_and_then_the_last_folder();
    void a_narrow_window_lays_out_in_one_column();
    void alt_and_a_letter_goes_to_each_field_data();
    void alt_and_a_letter_goes_to_each_field();
    void every_field_and_button_has_its_name();
    void a_change_leaves_the_results_out_of_date_data();
    void a_change_leaves_the_results_out_of_date();
    void forgetting_asks_and_clears_the_results();
    void a_mended_field_loses_its_red_border();
    void enter_computes_from_any_control_data();
    void enter_computes_from_any_control();
    void full_width_digits_are_read();
    void the_toolkits_dialogs_speak_chinese();
    void the_results_are_reached_by_tab();
    void a_screen_reader_hears_names_months_and_problems();
    void the_bonus_block_says_when_the_settlement_chooses_otherwise();
    void a_year_without_withholding_has_one_mark_on_its_scale();
    void the_language_follows_the_locale_data();
    void the_language_follows_the_locale();
    void an_english_locale_gets_an_english_window();
    void a_screen_reader_hears_the_figures_a_month_inherits();
    void a_result_is_announced_once();
    void a_likely_slip_is_asked_about_first();

private:
    std::unique_ptr<YearWindow> window_;
};

void YearWindowTest::random_years_equal_taxcalc_data() {
    QTest::addColumn<quint32>("draw");
    for (quint32 draw = 1; draw <= 12; ++draw) QTest::addRow("draw %u", draw) << draw;
}

// A random year typed into the window: every figure of the table equals
// taxcalc year's for the same months.
void YearWindowTest::random_years_equal_taxcalc() {
    QFETCH(quint32, draw);
    QRandomGenerator random(draw);
    QWidget* w = window_.get();
    const int first_year = year_window::FirstTaxYear();
    const int year = first_year + random.bounded(QDate::currentDate().year() + 2 - first_year);
    const int first_month = 1 + random.bounded(12);
    const auto amount = [&](qint64 most) { return Yuan(random.bounded(most * 100 + 1)); };
    const QString salary = amount(80000);
    const QString special = amount(5000);
    const QString additional = QString::number(random.bounded(7) * 500);
    const QString other = random.bounded(2) ? amount(800) : QString();
    Choose(w, "yearBox", year);
    Choose(w, "firstMonthBox", first_month);
    Type(w, "salaryEdit", salary);
    Type(w, "specialEdit", special);
    Type(w, "additionalEdit", additional);
    Type(w, "otherEdit", other);
    QStringList args{QStringLiteral("year")};
    const year_window::YearRules rules = year_window::RulesOfYear(year);
    const int way = random.bounded(3);
    if (way == 1 && first_month > 1 && !(law::Date{year, first_month, 1} < rules.from_january_since)) {
        Child<QCheckBox>(w, "fromJanuaryCheck")->setChecked(true);
        args << QStringLiteral("--from-january");
    } else if (way == 2 && first_month == 1 && !(law::Date{year, 1, 1} < rules.low_earner_since)) {
        // The low earners' rule needs the whole year before with the same
        // employer: wages from January.
        Child<QCheckBox>(w, "lowEarnerCheck")->setChecked(true);
        args << QStringLiteral("--low-earner");
    }
    // A raise from a random month on, and a month without pay.
    auto* months = Child<QTableWidget>(w, "monthTable");
    const int raise = first_month + random.bounded(13 - first_month);
    const QString raised = amount(90000);
    QString input;
    const int unpaid = first_month + random.bounded(13 - first_month);
    for (int m = first_month; m <= 12; ++m) {
        QString month_salary = m >= raise ? raised : salary;
        if (m == unpaid) month_salary = QStringLiteral("0");
        if (month_salary != salary) months->setItem(m - 1, 0, new QTableWidgetItem(month_salary));
        input += QStringLiteral("%1-%2 %3 %4 %5 %6\n")
                     .arg(year)
                     .arg(m, 2, 10, QLatin1Char('0'))
                     .arg(month_salary, special, additional, other.isEmpty() ? QStringLiteral("0") : other);
    }
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);

    const QStringList expected = Taxcalc(args, input);
    QCOMPARE(expected.size(), 13 - first_month + 1);
    for (int row = 0; row < expected.size(); ++row) {
        QStringList want = expected[row].split(QLatin1Char('\t'));
        want[0] = want[0] == QLatin1String("total") ? QStringLiteral("全年")
                                                    : QStringLiteral("%1月").arg(want[0].mid(5).toInt());
        want[6] += QLatin1Char('%');
        QCOMPARE(TableRow(w, row), want);
    }
    // The chart's bars are the table's monthly withholding.
    const auto* chart = Child<YearChart>(w, "chart");
    QCOMPARE(static_cast<int>(chart->Bars().size()), expected.size() - 1);
    QCOMPARE(Yuan(chart->Bars().back().amount), expected[expected.size() - 2].split(QLatin1Char('\t'))[1]);
}

void YearWindowTest::bonus_and_settlement_equal_taxcalc_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("bonus");
    QTest::addColumn<QString>("labour");
    // The bracket's edge, a bonus worth adding, none with a payment, a
    // refund from a payment's withholding.
    QTest::newRow("edge") << 2024 << "30000"
                          << "36000.01"
                          << "";
    QTest::newRow("small wages, bonus added") << 2023 << "4000"
                                              << "20000"
                                              << "";
    QTest::newRow("payment, no bonus") << 2022 << "12000"
                                       << ""
                                       << "30000";
    QTest::newRow("payment refunded") << 2025 << "3000"
                                      << ""
                                      << "5000";
    QTest::newRow("bonus and payment") << 2021 << "15000"
                                       << "50000"
                                       << "8000";
}

// The bonus's two ways equal taxcalc year --bonus's; the settlement equals
// taxcalc settle's for the year's figures, its payments and its bonus, with
// what was withheld on each.
void YearWindowTest::bonus_and_settlement_equal_taxcalc() {
    QFETCH(int, year);
    QFETCH(QString, salary);
    QFETCH(QString, bonus);
    QFETCH(QString, labour);
    QWidget* w = window_.get();
    Choose(w, "yearBox", year);
    Type(w, "salaryEdit", salary);
    Type(w, "specialEdit", QStringLiteral("1000"));
    Type(w, "bonusEdit", bonus);
    Type(w, "labourEdit", labour);
    QTest::keyClick(Child<QLineEdit>(w, "labourEdit"), Qt::Key_Return);

    QString input;
    for (int m = 1; m <= 12; ++m)
        input += QStringLiteral("%1-%2 %3 1000\n").arg(year).arg(m, 2, 10, QLatin1Char('0')).arg(salary);
    QStringList year_args{QStringLiteral("year")};
    if (!bonus.isEmpty()) year_args << QStringLiteral("--bonus") << bonus;
    const QStringList answer = Taxcalc(year_args, input);
    QMap<QString, QStringList> named;
    for (const QString& line : answer) {
        QStringList cells = line.split(QLatin1Char('\t'));
        named.insert(cells.takeFirst(), cells);
    }
    const QString text = Child<QLabel>(w, "bonusText")->text();
    if (bonus.isEmpty()) {
        QVERIFY(Child<QLabel>(w, "bonusText")->isHidden());
    } else {
        QVERIFY2(text.contains(QStringLiteral("单独计税：全年税额 %1 元").arg(named["separately"][0])),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("年终奖 %1 元").arg(named["bonus_tax"][0])));
        QVERIFY(text.contains(QStringLiteral("并入综合所得：全年税额 %1 元").arg(named["combined"][0])));
        const QString cheaper = named["cheaper"][0] == QLatin1String("combined")
                                    ? QStringLiteral("较省：并入综合所得")
                                    : QStringLiteral("较省：单独计税");
        QVERIFY(text.contains(cheaper));
        QVERIFY(text.contains(QStringLiteral("年终奖税后：%1 元").arg(named["after_tax"][0])));
        QVERIFY(text.contains(
            QStringLiteral("全年到手（工资加税后年终奖）：%1 元").arg(named["take_home_with_bonus"][0])));
        if (named["cheaper"][0] != QLatin1String("equal"))
            QVERIFY(text.contains(QStringLiteral("，省 %1 元").arg(named["saving"][0])));
        QCOMPARE(text.contains(QStringLiteral("临界点")), named.contains(QStringLiteral("edge")));
    }

    // What was withheld in the year: the wages', the bonus's on its own and
    // the payment's, each as taxcalc gives it.
    const auto fen = [](const QString& yuan) { return qRound64(yuan.toDouble() * 100); };
    qint64 withheld = fen(named["total"][0]);
    if (!bonus.isEmpty()) withheld += fen(named["bonus_tax"][0]);
    if (!labour.isEmpty()) {
        const QStringList pay =
            Taxcalc({QStringLiteral("pay"), QStringLiteral("--on"), QStringLiteral("%1-12-31").arg(year),
                     QStringLiteral("labour"), labour},
                    QString());
        QCOMPARE(pay.size(), 1);
        withheld += fen(pay[0]);
    }
    QString settle = QStringLiteral("year %1\nwages %2\nspecial %3\nwithheld %4\n")
                         .arg(year)
                         .arg(named["total"][2], Yuan(qint64{12} * 100000), Yuan(withheld));
    if (!bonus.isEmpty()) settle += QStringLiteral("bonus %1\n").arg(bonus);
    if (!labour.isEmpty()) settle += QStringLiteral("labour %1\n").arg(labour);
    const QStringList settled = Taxcalc({QStringLiteral("settle")}, settle);
    QVERIFY2(!settled.isEmpty() && settled.last().startsWith(QLatin1String("result\t")),
             qPrintable(settled.join('\n')));
    const QStringList result = settled.last().split(QLatin1Char('\t'));
    const QString words = result[1] == QLatin1String("refund") ? QStringLiteral("应退 %1 元").arg(result[2])
                          : result[1] == QLatin1String("pay") ? QStringLiteral("应补 %1 元").arg(result[2])
                          : result[1] == QLatin1String("exempt")
                              ? QStringLiteral("免于补税（应补 %1 元").arg(result[2])
                              : QStringLiteral("无需退补");
    const QString shown = Child<QLabel>(w, "settlementText")->text();
    QVERIFY2(shown.startsWith(QStringLiteral("年度汇算：") + words),
             qPrintable(shown + " / " + settled.join(' ')));
    // The lines say what they hold: the withheld tax's parts, each as
    // taxcalc gives it, and the payment as counted.
    QStringList parts{QStringLiteral("工资 %1 元").arg(named["total"][0])};
    if (!labour.isEmpty())
        parts << QStringLiteral("劳务报酬等支付时预扣 %1 元")
                     .arg(Yuan(withheld - fen(named["total"][0]) -
                               (bonus.isEmpty() ? 0 : fen(named["bonus_tax"][0]))));
    if (!bonus.isEmpty()) parts << QStringLiteral("年终奖发放时单独预扣 %1 元").arg(named["bonus_tax"][0]);
    QCOMPARE(shown.contains(QStringLiteral("已预扣中含：") + parts.join(QStringLiteral("，"))),
             !labour.isEmpty() || !bonus.isEmpty());
    QCOMPARE(shown.contains(QStringLiteral("（劳务报酬按 80%，稿酬按 56%，特许权使用费按 80%）")),
             !labour.isEmpty());
}

// A month's own figure typed into the table by keys replaces the common one
// for that month alone.
void YearWindowTest::a_month_typed_in_the_table() {
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2024);
    Type(w, "salaryEdit", QStringLiteral("10000"));
    auto* months = Child<QTableWidget>(w, "monthTable");
    months->setFocus();
    months->setCurrentCell(8, 0);
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClick(months, Qt::Key_2);
    QVERIFY(QApplication::focusWidget() != months);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0000"));
    // Enter ends the typing and computes, with the figure typed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor's figure reaches the table once the editor has closed.
    QTRY_COMPARE(Typed(months, 8, 0), QStringLiteral("20000"));
    QTRY_VERIFY(window_->ResultsCurrent());
    QString input;
    for (int m = 1; m <= 12; ++m)
        input += QStringLiteral("2024-%1 %2\n").arg(m, 2, 10, QLatin1Char('0')).arg(m == 9 ? 20000 : 10000);
    const QStringList expected = Taxcalc({QStringLiteral("year")}, input);
    QCOMPARE(TableRow(w, 8)[1], expected[8].split(QLatin1Char('\t'))[1]);
    QCOMPARE(TableRow(w, 12)[2], expected[12].split(QLatin1Char('\t'))[2]);
}

// Ctrl+D in the month table: September's raise for every later month, and
// an emptied cell hands the later months back to the figure above.
void YearWindowTest::a_raise_filled_into_the_later_months() {
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2025);
    Type(w, "salaryEdit", QStringLiteral("12000"));
    auto* months = Child<QTableWidget>(w, "monthTable");
    months->setItem(8, 0, new QTableWidgetItem(QStringLiteral("15000")));
    months->setFocus();
    months->setCurrentCell(8, 0);
    QTest::keyClick(months, Qt::Key_D, Qt::ControlModifier);
    for (int m = 9; m < 12; ++m) {
        QCOMPARE(Typed(months, m, 0), QStringLiteral("15000"));
    }
    QVERIFY(Typed(months, 7, 0).isEmpty());
    QTest::mouseClick(Child<QPushButton>(w, "computeButton"), Qt::LeftButton);
    QString input;
    for (int m = 1; m <= 12; ++m)
        input += QStringLiteral("2025-%1 %2\n").arg(m, 2, 10, QLatin1Char('0')).arg(m >= 9 ? 15000 : 12000);
    QCOMPARE(TableRow(w, 12)[1], Taxcalc({QStringLiteral("year")}, input)[12].split(QLatin1Char('\t'))[1]);

    months->setFocus();
    months->setCurrentCell(10, 0);
    delete months->takeItem(10, 0);
    QTest::keyClick(months, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(Typed(months, 11, 0).isEmpty());
    QCOMPARE(months->item(9, 0)->text(), QStringLiteral("15000"));
}

void YearWindowTest::bad_input_marks_its_field_and_keeps_the_rest_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("salary, letters") << "salaryEdit"
                                     << "abc"
                                     << "“abc”不是以元为单位的金额（例如 8000 或 8000.50）";
    QTest::newRow("salary, empty") << "salaryEdit"
                                   << ""
                                   << "请填写月薪（元/月，税前）。";
    QTest::newRow("special, three decimals") << "specialEdit"
                                             << "1.234"
                                             << "“1.234”的小数超过两位";
    QTest::newRow("additional, negative") << "additionalEdit"
                                          << "-500"
                                          << "“-500”是负数";
    QTest::newRow("other, decimal comma") << "otherEdit"
                                          << "12,5"
                                          << "“12,5”不是以元为单位的金额：小数写在小数点后（8000."
                                             "50），千位的逗号只能用在带引号的单元格里（\"30,000\"）";
    QTest::newRow("bonus, too large") << "bonusEdit"
                                      << "9999999999999"
                                      << "“9999999999999”太大（最多 999999999999.99）";
    QTest::newRow("labour, letters") << "labourEdit"
                                     << "十万"
                                     << "“十万”不是以元为单位的金额（例如 8000 或 8000.50）";
}

// A bad amount is named next to its field in the core's words, the field is
// marked and has the focus; nothing typed is lost and the last results stay.
void YearWindowTest::bad_input_marks_its_field_and_keeps_the_rest() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QWidget* w = window_.get();
    Type(w, "salaryEdit", QStringLiteral("8000"));
    Type(w, "specialEdit", QStringLiteral("800"));
    Type(w, "bonusEdit", QStringLiteral("12000"));
    QTest::keyClick(Child<QLineEdit>(w, "bonusEdit"), Qt::Key_Return);
    const QStringList before = TableRow(w, 12);
    QVERIFY(!before[1].isEmpty());

    const QByteArray name = field.toLatin1();
    Type(w, name.constData(), text);
    QTest::keyClick(Child<QLineEdit>(w, name.constData()), Qt::Key_Return);
    auto* edit = Child<QLineEdit>(w, name.constData());
    const QByteArray label = field.chopped(4).toLatin1() + "Problem";
    auto* shown = Child<QLabel>(w, label.constData());
    QCOMPARE(shown->text(), problem);
    QVERIFY(shown->isVisible());
    QVERIFY(edit->property("invalid").toBool());
    QCOMPARE(edit->accessibleDescription(), problem);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), text);
    for (const char* other : {"salaryEdit", "specialEdit", "bonusEdit"}) {
        if (field == QLatin1String(other)) continue;
        QVERIFY(!Child<QLineEdit>(w, other)->property("invalid").toBool());
    }
    QCOMPARE(Child<QLineEdit>(w, "specialEdit")->text(),
             field == "specialEdit" ? text : QStringLiteral("800"));
    QCOMPARE(TableRow(w, 12), before);

    // Mended, the mark goes.
    Type(w, name.constData(), QStringLiteral("100"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(shown->isHidden());
    QVERIFY(!edit->property("invalid").toBool());
}

void YearWindowTest::a_bad_month_cell_is_named() {
    QWidget* w = window_.get();
    Type(w, "salaryEdit", QStringLiteral("8000"));
    auto* months = Child<QTableWidget>(w, "monthTable");
    months->setItem(6, 1, new QTableWidgetItem(QStringLiteral("5OO")));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QCOMPARE(Child<QLabel>(w, "monthProblem")->text(),
             QStringLiteral("7月 社保公积金：“5OO”不是以元为单位的金额（例如 8000 或 8000.50）"));
    QCOMPARE(months->item(6, 1)->text(), QStringLiteral("5OO"));
    QVERIFY(months->item(6, 1)->background().color() != QColor());
    QCOMPARE(Child<QTableWidget>(w, "resultTable")->rowCount(), 0);
}

// What the law refuses of the year as a whole is said below 计算全年, where
// the person pressed it (two labels once shared its name, and it showed
// under the year instead).
void YearWindowTest::a_problem_of_the_whole_year_is_said_below_the_button() {
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2024);
    Choose(w, "firstMonthBox", 3);
    Child<QCheckBox>(w, "lowEarnerCheck")->setChecked(true);
    Type(w, "salaryEdit", QStringLiteral("20000"));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    auto* problem = Child<QLabel>(w, "yearProblem");
    QVERIFY(problem->isVisible());
    QVERIFY(problem->text().contains(QStringLiteral("2024-03")));
    auto* button = Child<QPushButton>(w, "computeButton");
    QVERIFY(problem->mapTo(w, QPoint()).y() > button->mapTo(w, QPoint()).y());
    QCOMPARE(w->findChildren<QLabel*>(QStringLiteral("yearProblem")).size(), 1);
}

// A way of counting the basic deduction that the chosen year does not have
// cannot be ticked, and the window says since when it applies.
void YearWindowTest::rules_not_yet_law_cannot_be_chosen() {
    QWidget* w = window_.get();
    const int first = year_window::FirstTaxYear();
    const year_window::YearRules rules = year_window::RulesOfYear(QDate::currentDate().year());
    auto* low = Child<QCheckBox>(w, "lowEarnerCheck");
    low->setChecked(true);
    Choose(w, "yearBox", first);
    QVERIFY(!low->isEnabled());
    QVERIFY(!low->isChecked());
    QVERIFY(Child<QLabel>(w, "countNote")
                ->text()
                .contains(QStringLiteral("%1 年 %2 月起")
                              .arg(rules.low_earner_since.year)
                              .arg(rules.low_earner_since.month)));
    Choose(w, "yearBox", rules.low_earner_since.year);
    QVERIFY(low->isEnabled());
}

// The chooser's sum replaces the field only when accepted, and the note
// says what it replaced; cancelled, the field keeps what was typed.
void YearWindowTest::chooser_fills_only_when_accepted() {
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2024);
    Type(w, "additionalEdit", QStringLiteral("2500"));
    for (const bool accept : {false, true}) {
        // The dialog is answered once it runs, from the event loop it opens.
        QTimer answer;
        answer.setSingleShot(true);
        connect(&answer, &QTimer::timeout, w, [accept] {
            auto* dialog = qobject_cast<DeductionDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            // Two children, one of them shared between the parents.
            auto* children = dialog->findChild<QSpinBox*>();
            children->setValue(2);
            for (QSpinBox* halves : dialog->findChildren<QSpinBox*>()) {
                if (halves->accessibleName().startsWith(children->accessibleName() +
                                                        QStringLiteral("：其中")))
                    halves->setValue(1);
            }
            QVERIFY(dialog->Monthly().has_value());
            if (accept)
                static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, by its base
            else
                dialog->reject();
        });
        answer.start(0);
        QTest::mouseClick(Child<QPushButton>(w, "chooseButton"), Qt::LeftButton);
        if (!accept) QCOMPARE(Child<QLineEdit>(w, "additionalEdit")->text(), QStringLiteral("2500"));
    }
    // 2024: 2000 a child, one whole and one halved.
    QCOMPARE(Child<QLineEdit>(w, "additionalEdit")->text(), QStringLiteral("3000.00"));
    QCOMPARE(Child<QLabel>(w, "chooserNote")->text(),
             QStringLiteral("已填入专项附加扣除：每月 3000.00 元（原为 2500 元）。"));
}

void YearWindowTest::chooser_refuses_a_share_above_the_cap() {
    DeductionDialog dialog(2024, YearWords());
    QComboBox* elderly = nullptr;
    for (QComboBox* box : dialog.findChildren<QComboBox*>())
        if (box->accessibleName() == QStringLiteral("赡养老人")) elderly = box;
    if (elderly == nullptr) QFAIL("no list of elderly support");
    elderly->setCurrentIndex(elderly->count() - 1);  // shared among siblings
    QLineEdit* share = nullptr;
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->accessibleName().contains(QStringLiteral("分摊"))) share = edit;
    if (share == nullptr) QFAIL("no field for the share");
    share->setText(QStringLiteral("5000"));
    QVERIFY(!dialog.Monthly().has_value());
    QVERIFY(!dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    share->setText(QStringLiteral("1000"));
    QCOMPARE(dialog.Monthly().value_or(-1), 100000);
}

void YearWindowTest::inputs_are_kept_between_runs_and_forgotten() {
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2023);
    Choose(w, "firstMonthBox", 4);
    Type(w, "salaryEdit", QStringLiteral("18000"));
    Type(w, "bonusEdit", QStringLiteral("30000"));
    Child<QTableWidget>(w, "monthTable")->setItem(10, 0, new QTableWidgetItem(QStringLiteral("21000")));
    QTest::keyClick(Child<QLineEdit>(w, "bonusEdit"), Qt::Key_Return);
    window_->close();
    window_ = std::make_unique<YearWindow>();
    w = window_.get();
    QCOMPARE(Child<QComboBox>(w, "yearBox")->currentData().toInt(), 2023);
    QCOMPARE(Child<QComboBox>(w, "firstMonthBox")->currentData().toInt(), 4);
    QCOMPARE(Child<QLineEdit>(w, "salaryEdit")->text(), QStringLiteral("18000"));
    QCOMPARE(Child<QLineEdit>(w, "bonusEdit")->text(), QStringLiteral("30000"));
    QCOMPARE(Child<QTableWidget>(w, "monthTable")->item(10, 0)->text(), QStringLiteral("21000"));
    // With their results, as the window was left.
    QVERIFY(window_->ResultsCurrent());
    QCOMPARE(Child<QTableWidget>(w, "resultTable")->rowCount(), 10);  // April to December and the year

    window_->Forget();
    QVERIFY(Child<QLineEdit>(w, "salaryEdit")->text().isEmpty());
    QVERIFY(Typed(Child<QTableWidget>(w, "monthTable"), 10, 0).isEmpty());
    window_->close();
    window_ = std::make_unique<YearWindow>();
    QVERIFY(Child<QLineEdit>(window_.get(), "bonusEdit")->text().isEmpty());
    QCOMPARE(Child<QComboBox>(window_.get(), "yearBox")->currentData().toInt(), QDate::currentDate().year());
}

void YearWindowTest::csv_text_and_pdf_are_what_the_window_shows() {
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2024);
    Type(w, "salaryEdit", QStringLiteral("30000"));
    Type(w, "specialEdit", QStringLiteral("4500"));
    Type(w, "additionalEdit", QStringLiteral("2000"));
    QTest::keyClick(Child<QLineEdit>(w, "additionalEdit"), Qt::Key_Return);

    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(QStringLiteral("year.csv"));
    QVERIFY(window_->SaveCsv(path, error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines =
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    auto* table = Child<QTableWidget>(w, "resultTable");
    // First what the table answers: the year, the inputs and the day.
    QCOMPARE(lines.size(), 3 + table->rowCount() + 1);
    QVERIFY(lines[0].endsWith(QStringLiteral("2024年度")));
    QVERIFY(lines[1].contains(QStringLiteral("月薪 30000，社保公积金 4500，专项附加扣除 2000")));
    QCOMPARE(lines[2], QStringLiteral("计算日期：") + QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(lines[3], QStringLiteral("月份,当月预扣,到手工资,累计收入,累计减除,累计应纳税所得额,税率,"
                                      "速算扣除数,累计应纳税额,累计已预扣"));
    for (int r = 0; r < table->rowCount(); ++r) QCOMPARE(lines[r + 4], TableRow(w, r).join(QLatin1Char(',')));
    // The 2018 example: 555, 625, 1850 in the first three months.
    QVERIFY(lines[4].startsWith(QStringLiteral("1月,555.00,24945.00")));
    QVERIFY(lines[6].startsWith(QStringLiteral("3月,1850.00,")));

    const QString text = window_->ResultText();
    QVERIFY(text.contains(TableRow(w, 12).join(QLatin1Char('\t'))));
    QVERIFY(text.contains(Child<QLabel>(w, "settlementText")->text()));

    const QString pdf = dir.filePath(QStringLiteral("year.pdf"));
    QVERIFY(window_->SavePdf(pdf, error));
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QVERIFY(printed.read(5) == "%PDF-");
    QVERIFY(printed.size() > 10000);
    QVERIFY(window_->ResultDocument()->toPlainText().contains(QStringLiteral("24945.00")));
    QVERIFY(window_->ResultDocument()->toPlainText().contains(lines[1]));
    QVERIFY(window_->ResultDocument()
                ->metaInformation(QTextDocument::DocumentTitle)
                .endsWith(QStringLiteral("2024年度")));
}

void YearWindowTest::a_file_that_cannot_be_written_says_why() {
    QTemporaryDir dir;
    QString error;
    QVERIFY(!window_->SaveCsv(dir.filePath(QStringLiteral("no/such/folder/year.csv")), error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(!window_->SavePdf(dir.filePath(QStringLiteral("no/such/folder/year.pdf")), error));
    QVERIFY(!error.isEmpty());
}

// Each field is reached by Alt and the letter its label shows.
void YearWindowTest::alt_and_a_letter_goes_to_each_field_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("field");
    QTest::newRow("年度") << int(Qt::Key_Y) << "yearBox";
    QTest::newRow("起始月份") << int(Qt::Key_T) << "firstMonthBox";
    QTest::newRow("月薪") << int(Qt::Key_W) << "salaryEdit";
    QTest::newRow("社保公积金") << int(Qt::Key_I) << "specialEdit";
    QTest::newRow("专项附加扣除") << int(Qt::Key_A) << "additionalEdit";
    QTest::newRow("其他扣除") << int(Qt::Key_O) << "otherEdit";
    QTest::newRow("年终奖") << int(Qt::Key_B) << "bonusEdit";
    QTest::newRow("每月不同") << int(Qt::Key_M) << "monthTable";
}

void YearWindowTest::alt_and_a_letter_goes_to_each_field() {
    QFETCH(int, key);
    QFETCH(QString, field);
    QWidget* w = window_.get();
    Child<QPushButton>(w, "computeButton")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), field);
}

// On a narrow or scaled screen (1920 at 200 % leaves 960 logical pixels)
// the form and the results stand one above the other, each its full width;
// wide again, side by side.
void YearWindowTest::a_narrow_window_lays_out_in_one_column() {
    QWidget* w = window_.get();
    auto* form = Child<QWidget>(w, "inputArea");
    auto* results = Child<QWidget>(w, "resultArea");
    w->resize(860, 480);
    QTRY_VERIFY(form->mapTo(w, QPoint()).y() + form->height() <= results->mapTo(w, QPoint()).y());
    QVERIFY(results->width() > w->width() * 3 / 4);
    w->resize(1100, 720);
    QTRY_VERIFY(form->mapTo(w, QPoint()).x() + form->width() <= results->mapTo(w, QPoint()).x());
}

// The save dialog proposes the year's file in the documents folder, then
// in the folder saved to last; never where the program happened to start.
void YearWindowTest::saving_starts_in_the_documents_and_then_the_last_folder() {
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2024);
    Type(w, "salaryEdit", QStringLiteral("30000"));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QVERIFY(window_->ResultsCurrent());
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    // What the dialog proposes when it opens, and the file chosen in it.
    const auto save_through_the_dialog = [&](const QString& chosen) {
        QString proposed;
        QTimer soon;
        soon.setSingleShot(true);
        QObject::connect(&soon, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            proposed = QDir(dialog->directory()).filePath(dialog->selectedFiles().value(0).section('/', -1));
            dialog->selectFile(chosen);
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, by its base
        });
        soon.start(0);
        Child<QAction>(w, "saveCsvAction")->trigger();
        return proposed;
    };
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir()) documents = QDir::homePath();
    QCOMPARE(save_through_the_dialog(elsewhere.filePath("a.csv")),
             QDir(documents).filePath(QStringLiteral("个税全年预扣-2024.csv")));
    QVERIFY(QFileInfo(elsewhere.filePath("a.csv")).isFile());
    QCOMPARE(save_through_the_dialog(elsewhere.filePath("b.csv")),
             QDir(elsewhere.path()).filePath(QStringLiteral("个税全年预扣-2024.csv")));
}

// What a screen reader finds: every field and button by the name the page's
// year view gives it, in its role.
void YearWindowTest::every_field_and_button_has_its_name() {
    QMultiMap<QString, QAccessible::Role> found;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface* child = parent->child(i);
            if (child == nullptr) continue;
            found.insert(child->text(QAccessible::Name), child->role());
            // A list's name on Linux is its current item; what names it for
            // a screen reader is its label, by a relation.
            for (const auto& [label, relation] : child->relations(QAccessible::Label))
                found.insert(label->text(QAccessible::Name), child->role());
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(window_.get()));
    const QList<QPair<QString, QAccessible::Role>> expected = {
        {"年度", QAccessible::ComboBox},
        {"起始月份", QAccessible::ComboBox},
        {"月薪", QAccessible::EditableText},
        {"社保公积金", QAccessible::EditableText},
        {"专项附加扣除", QAccessible::EditableText},
        {"其他扣除", QAccessible::EditableText},
        {"年终奖", QAccessible::EditableText},
        {"劳务报酬", QAccessible::EditableText},
        {"稿酬", QAccessible::EditableText},
        {"特许权使用费", QAccessible::EditableText},
        {"计算全年", QAccessible::Button},
        {"帮我算专项附加扣除", QAccessible::Button},
        {"每月不同", QAccessible::Table},
        {"每月预扣", QAccessible::Table},
    };
    for (const auto& [name, role] : expected)
        QVERIFY2(found.values(name).contains(role),
                 qPrintable(name + " in " + QStringList(found.keys()).join(' ')));
    // The tab order follows the form from top to bottom.
    QWidget* widget = Child<QComboBox>(window_.get(), "yearBox");
    QStringList order;
    for (int i = 0; i < 6; ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || !widget->isVisible())
            widget = widget->nextInFocusChain();
    }
    QCOMPARE(order, QStringList({"yearBox", "firstMonthBox", "salaryEdit", "specialEdit", "additionalEdit",
                                 "chooseButton"}));
}

void YearWindowTest::a_change_leaves_the_results_out_of_date_data() {
    QTest::addColumn<QString>("change");
    for (const char* change :
         {"salary typed", "year chosen", "from January ticked", "month cell typed", "a failed computation"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// After an answer, any change of an input greys the results and says so,
// and nothing out of date can be copied, saved or printed; the next
// computation answers the inputs again.
void YearWindowTest::a_change_leaves_the_results_out_of_date() {
    QFETCH(QString, change);
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2024);
    Type(w, "salaryEdit", QStringLiteral("30000"));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    auto* save = w->findChild<QAction*>(QStringLiteral("saveCsvAction"));
    QVERIFY(window_->ResultsCurrent() && save->isEnabled());
    const QString summary = Child<QLabel>(w, "resultSummary")->text();
    QCOMPARE(window_->statusBar()->currentMessage(), summary);

    if (change == "salary typed") {
        QTest::keyClicks(Child<QLineEdit>(w, "salaryEdit"), QStringLiteral("0"));
    } else if (change == "year chosen") {
        Choose(w, "yearBox", 2025);
    } else if (change == "from January ticked") {
        Child<QCheckBox>(w, "fromJanuaryCheck")->click();
    } else if (change == "month cell typed") {
        Child<QTableWidget>(w, "monthTable")->setItem(8, 0, new QTableWidgetItem(QStringLiteral("35000")));
    } else {
        Type(w, "salaryEdit", QStringLiteral("x"));
        QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    }
    QVERIFY(!window_->ResultsCurrent());
    QVERIFY(Child<QLabel>(w, "resultSummary")->text().startsWith(QStringLiteral("输入已改动")));
    QVERIFY(Child<QLabel>(w, "resultSummary")->text().contains(summary));
    // Nor does the status bar still give the old answer as the answer.
    QCOMPARE(window_->statusBar()->currentMessage(),
             change == "a failed computation" ? QStringLiteral("有数字需要改正。")
                                              : QStringLiteral("输入已改动，下面的结果已过时，请重新计算。"));
    QVERIFY(!Child<QTableWidget>(w, "resultTable")->isEnabled());
    for (const char* action : {"copyAction", "saveCsvAction", "printAction", "pdfAction"})
        QVERIFY2(!w->findChild<QAction*>(QLatin1String(action))->isEnabled(), action);

    if (change == "a failed computation") Type(w, "salaryEdit", QStringLiteral("30000"));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QVERIFY(window_->ResultsCurrent() && save->isEnabled());
    QVERIFY(Child<QTableWidget>(w, "resultTable")->isEnabled());
    QVERIFY(!Child<QLabel>(w, "resultSummary")->text().contains(QStringLiteral("过时")));
}

// The menu's 清空 asks first; declined, nothing goes; accepted, the inputs
// and the results go, nothing is left to save, and the results' side says
// what to do, as before the first computation (no empty table or chart).
void YearWindowTest::forgetting_asks_and_clears_the_results() {
    QWidget* w = window_.get();
    const QString what_to_do = QStringLiteral("填好左边的数字，按“计算全年”。");
    const auto shows_only_what_to_do = [w, &what_to_do] {
        return Child<QTableWidget>(w, "resultTable")->isHidden() &&
               Child<YearChart>(w, "chart")->isHidden() &&
               Child<QLabel>(w, "resultSummary")->text() == what_to_do;
    };
    QVERIFY(shows_only_what_to_do());
    Type(w, "salaryEdit", QStringLiteral("30000"));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QVERIFY(Child<QTableWidget>(w, "resultTable")->rowCount() > 0);
    QVERIFY(!Child<QTableWidget>(w, "resultTable")->isHidden());
    QVERIFY(!Child<YearChart>(w, "chart")->isHidden());
    auto* forget = w->findChild<QAction*>(QStringLiteral("forgetAction"));
    // The question is modal: a timer's zero wait answers it from inside
    // its own event loop, once it shows.
    QTimer answer;
    answer.setSingleShot(true);
    QMessageBox::StandardButton button = QMessageBox::Cancel;
    connect(&answer, &QTimer::timeout, this, [&button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        box->button(button)->click();
    });
    answer.start(0);
    forget->trigger();
    QCOMPARE(Child<QLineEdit>(w, "salaryEdit")->text(), QStringLiteral("30000"));
    QVERIFY(window_->ResultsCurrent());
    button = QMessageBox::Yes;
    answer.start(0);
    forget->trigger();
    QVERIFY(Child<QLineEdit>(w, "salaryEdit")->text().isEmpty());
    QCOMPARE(Child<QTableWidget>(w, "resultTable")->rowCount(), 0);
    QVERIFY(shows_only_what_to_do());
    QVERIFY(!w->findChild<QAction*>(QStringLiteral("saveCsvAction"))->isEnabled());
    QVERIFY(window_->ResultText().isEmpty());
}

namespace {

// How many of a widget's pixels are the red of a field in error.
int RedPixels(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
        }
    }
    return red;
}

}  // namespace

// A field in error is drawn with a red border, its problem in red words;
// drawn plain again when its error is gone, even when another field's error
// keeps the answer from coming.
void YearWindowTest::a_mended_field_loses_its_red_border() {
    QWidget* w = window_.get();
    auto* salary = Child<QLineEdit>(w, "salaryEdit");
    const int plain = RedPixels(salary);
    const int height = salary->sizeHint().height();
    Type(w, "salaryEdit", QStringLiteral("x"));
    QTest::keyClick(salary, Qt::Key_Return);
    QVERIFY(RedPixels(salary) > plain);
    // The border takes the frame's place: the form does not move.
    QCOMPARE(salary->sizeHint().height(), height);
    // The problem's words are in the same red.
    QVERIFY(RedPixels(Child<QLabel>(w, "salaryProblem")) > 0);
    Type(w, "salaryEdit", QStringLiteral("15000"));
    Type(w, "bonusEdit", QStringLiteral("y"));
    QTest::keyClick(Child<QLineEdit>(w, "bonusEdit"), Qt::Key_Return);
    QVERIFY(Child<QLabel>(w, "bonusProblem")->isVisible());
    QCOMPARE(RedPixels(salary), plain);
    QVERIFY(RedPixels(Child<QLineEdit>(w, "bonusEdit")) > plain);
}

void YearWindowTest::enter_computes_from_any_control_data() {
    QTest::addColumn<QString>("control");
    for (const char* control :
         {"yearBox", "firstMonthBox", "fromJanuaryCheck", "lowEarnerCheck", "monthTable"})
        QTest::newRow(control) << QString::fromLatin1(control);
}

// 计算全年 is the form's default: Enter computes wherever the focus is.
void YearWindowTest::enter_computes_from_any_control() {
    QFETCH(QString, control);
    QWidget* w = window_.get();
    Type(w, "salaryEdit", QStringLiteral("30000"));
    auto* widget = w->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Return);
    QVERIFY(window_->ResultsCurrent());
    QCOMPARE(Child<QTableWidget>(w, "resultTable")->rowCount(), 13);
}

// Digits typed in a Chinese input method's full-width mode are the digits.
void YearWindowTest::full_width_digits_are_read() {
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2024);
    Type(w, "salaryEdit", QStringLiteral("３０，０００．００"));
    Type(w, "specialEdit", QStringLiteral("４５００"));
    QTest::keyClick(Child<QLineEdit>(w, "specialEdit"), Qt::Key_Return);
    QVERIFY(window_->ResultsCurrent());
    // The 2018 example without the special additional deduction: 30000 - 4500 - 5000 at 3 %.
    QVERIFY(TableRow(w, 0).join(QLatin1Char(',')).startsWith(QStringLiteral("1月,615.00,")));
    // As people also type them: in 万, with ¥ or 元.
    Type(w, "salaryEdit", QStringLiteral("3万"));
    Type(w, "specialEdit", QStringLiteral("¥4,500元"));
    QTest::keyClick(Child<QLineEdit>(w, "specialEdit"), Qt::Key_Return);
    QVERIFY(window_->ResultsCurrent());
    QVERIFY(TableRow(w, 0).join(QLatin1Char(',')).startsWith(QStringLiteral("1月,615.00,")));
}

// Under a Chinese locale the toolkit's own texts (the save dialog's and the
// question's buttons) are Chinese, as the window's are.
void YearWindowTest::the_toolkits_dialogs_speak_chinese() {
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    const bool installed = app::InstallToolkitTranslations(*QCoreApplication::instance());
    QLocale::setDefault(before);
    QVERIFY(installed);
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}

// After 计算全年, Tab goes through the summary, the table, the bonus's and
// the settlement's texts, and back to the form: no invisible stop between,
// and the table does not keep the key.
void YearWindowTest::the_results_are_reached_by_tab() {
    QWidget* w = window_.get();
    Type(w, "salaryEdit", QStringLiteral("30000"));
    Type(w, "bonusEdit", QStringLiteral("36000"));
    QTest::keyClick(Child<QLineEdit>(w, "bonusEdit"), Qt::Key_Return);
    QVERIFY(window_->ResultsCurrent());
    Child<QPushButton>(w, "computeButton")->setFocus();
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"resultSummary", "resultTable", "bonusText", "settlementText", "yearBox"}));
}

// The clear buttons named for what they clear, the result table's rows by
// their months, a month cell's problem in its description.
void YearWindowTest::a_screen_reader_hears_names_months_and_problems() {
    QWidget* w = window_.get();
    Type(w, "salaryEdit", QStringLiteral("30000"));
    const auto buttons = Child<QLineEdit>(w, "salaryEdit")->findChildren<QToolButton*>();
    QVERIFY(!buttons.isEmpty());
    for (QToolButton* button : buttons) QCOMPARE(button->accessibleName(), QStringLiteral("清除月薪"));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    auto* table = Child<QTableWidget>(w, "resultTable");
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("1月"));
    QCOMPARE(table->verticalHeaderItem(12)->text(), QStringLiteral("全年"));
    auto* months = Child<QTableWidget>(w, "monthTable");
    months->setItem(2, 0, new QTableWidgetItem(QStringLiteral("abc")));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QVERIFY(!months->item(2, 0)->data(Qt::AccessibleDescriptionRole).toString().isEmpty());
    QCOMPARE(months->item(2, 0)->data(Qt::AccessibleDescriptionRole).toString(),
             months->item(2, 0)->toolTip());
}

// With a payment for services the settlement may tax the bonus the other
// way than the wages alone would: the bonus block says which holds, and the
// settlement agrees with taxcalc.
void YearWindowTest::the_bonus_block_says_when_the_settlement_chooses_otherwise() {
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2024);
    Type(w, "salaryEdit", QStringLiteral("6500"));
    Type(w, "bonusEdit", QStringLiteral("50000"));
    Type(w, "labourEdit", QStringLiteral("20000"));
    QTest::keyClick(Child<QLineEdit>(w, "labourEdit"), Qt::Key_Return);
    QVERIFY(window_->ResultsCurrent());
    const QString bonus = Child<QLabel>(w, "bonusText")->text();
    QVERIFY2(bonus.contains(QStringLiteral("较省：并入综合所得")), qPrintable(bonus));
    QVERIFY2(bonus.contains(QStringLiteral("年度汇算中单独计税更省")), qPrintable(bonus));
    QVERIFY(
        Child<QLabel>(w, "settlementText")->text().contains(QStringLiteral("年终奖按较省的方式：单独计税")));
    // Without the payment the two agree, and nothing more is said.
    Type(w, "labourEdit", QString());
    QTest::keyClick(Child<QLineEdit>(w, "labourEdit"), Qt::Key_Return);
    QVERIFY(!Child<QLabel>(w, "bonusText")->text().contains(QStringLiteral("以下面的年度汇算为准")));
}

// A year with nothing withheld draws its scale as one zero, not "0.00"
// over "0": the place of the highest month's mark stays empty.
void YearWindowTest::a_year_without_withholding_has_one_mark_on_its_scale() {
    const auto top_mark_inked = [](law::Fen amount) {
        YearChart chart;
        std::vector<YearChart::Bar> bars;
        for (int m = 1; m <= 12; ++m) bars.push_back({m, amount});
        chart.SetBars(bars);
        chart.resize(600, 300);
        QImage image(chart.size(), QImage::Format_ARGB32);
        chart.render(&image);
        const int line = chart.fontMetrics().height();
        const int width = chart.fontMetrics().horizontalAdvance(QStringLiteral("0.00"));
        int inked = 0;
        for (int y = line * 3 / 2; y < line * 5 / 2; ++y) {
            for (int x = 0; x < width; ++x) inked += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        return inked;
    };
    QVERIFY(top_mark_inked(55500) > 0);  // the highest month's mark is drawn there
    QCOMPARE(top_mark_inked(0), 0);
}

void YearWindowTest::the_language_follows_the_locale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("english");
    QTest::newRow("en_US") << "en_US" << true;
    QTest::newRow("en_GB") << "en_GB" << true;
    QTest::newRow("zh_CN") << "zh_CN" << false;
    QTest::newRow("zh_TW") << "zh_TW" << false;
    QTest::newRow("C, as designed") << "C" << false;
    QTest::newRow("German, as designed") << "de_DE" << false;
}

void YearWindowTest::the_language_follows_the_locale() {
    QFETCH(QString, locale);
    QFETCH(bool, english);
    QCOMPARE(YearWords::ForLocale(QLocale(locale)) == YearWords::Language::kEnglish, english);
}

namespace {

// Every text a person reads or hears of WIDGET and its children that holds
// a Chinese character, each as "object: text".
QStringList ChineseTexts(QWidget* widget) {
    static const QRegularExpression kHan(QStringLiteral("\\p{Han}"));
    QStringList found;
    const auto check = [&](const QObject* owner, const QString& text) {
        if (text.contains(kHan)) found << owner->objectName() + QStringLiteral(": ") + text;
    };
    QList<QWidget*> widgets = widget->findChildren<QWidget*>();
    widgets << widget;
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(widget) && w != widget) continue;
        check(w, w->windowTitle());
        check(w, w->accessibleName());
        check(w, w->accessibleDescription());
        check(w, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) check(w, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) check(w, button->text());
        if (auto* edit = qobject_cast<QLineEdit*>(w)) check(w, edit->placeholderText());
        if (auto* group = qobject_cast<QGroupBox*>(w)) check(w, group->title());
        if (auto* bar = qobject_cast<QStatusBar*>(w)) check(w, bar->currentMessage());
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < box->count(); ++i) check(w, box->itemText(i));
        }
        if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < table->columnCount(); ++c) check(w, table->horizontalHeaderItem(c)->text());
            for (int r = 0; r < table->rowCount(); ++r) {
                if (table->verticalHeaderItem(r) != nullptr) check(w, table->verticalHeaderItem(r)->text());
                for (int c = 0; c < table->columnCount(); ++c) {
                    if (table->item(r, c) != nullptr) check(w, table->item(r, c)->text());
                }
            }
        }
    }
    for (const QAction* action : widget->findChildren<QAction*>()) check(action, action->text());
    for (const QMenu* menu : widget->findChildren<QMenu*>()) check(menu, menu->title());
    return found;
}

}  // namespace

// Under an English locale the window, its results, its problems, its
// exports and the chooser are English throughout; the figures are the
// same as in Chinese.
void YearWindowTest::an_english_locale_gets_an_english_window() {
    QStringList chinese_row;
    {
        QWidget* w = window_.get();
        Choose(w, "yearBox", 2024);
        Type(w, "salaryEdit", QStringLiteral("30000"));
        Type(w, "bonusEdit", QStringLiteral("50000"));
        QTest::keyClick(Child<QLineEdit>(w, "bonusEdit"), Qt::Key_Return);
        QVERIFY(window_->ResultsCurrent());
        chinese_row = TableRow(w, 12);
    }
    window_.reset();
    QSettings().clear();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A phrase or an object the catalogue lacks is warned of.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("catalogue|no text")));
    YearWindow window;
    QLocale::setDefault(before);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* w = &window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Income tax withheld over the year"));
    QCOMPARE(Child<QComboBox>(w, "firstMonthBox")->itemText(8), QStringLiteral("Sep"));
    QStringList untranslated = ChineseTexts(w);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    // The longer English form scrolls up and down, never sideways, even
    // with the divider moved as far towards it as it goes.
    auto* form = Child<QScrollArea>(w, "inputArea");
    window.resize(1100, 720);
    auto* divided = Child<QSplitter>(w, "splitter");
    QTRY_COMPARE(divided->orientation(), Qt::Horizontal);
    divided->setSizes({1, 10000});
    QTRY_VERIFY(form->width() < 500);
    QVERIFY(form->widget()->width() >= form->widget()->minimumSizeHint().width());
    QCOMPARE(form->horizontalScrollBar()->maximum(), 0);

    // A problem in the core's English, named by its field.
    Choose(w, "yearBox", 2024);
    Type(w, "salaryEdit", QStringLiteral("x"));
    Type(w, "labourEdit", QStringLiteral("20000"));
    auto* months = Child<QTableWidget>(w, "monthTable");
    months->setItem(2, 0, new QTableWidgetItem(QStringLiteral("abc")));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QVERIFY(!window.ResultsCurrent());
    QVERIFY(!Child<QLabel>(w, "salaryProblem")->text().isEmpty());
    QVERIFY2(Child<QLabel>(w, "monthProblem")->text().startsWith(QStringLiteral("Mar Salary: ")),
             qPrintable(Child<QLabel>(w, "monthProblem")->text()));
    untranslated = ChineseTexts(w);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));

    // The year answered: the same figures, in English words.
    months->setItem(2, 0, new QTableWidgetItem(QString()));
    Type(w, "salaryEdit", QStringLiteral("30000"));
    Type(w, "bonusEdit", QStringLiteral("50000"));
    Type(w, "labourEdit", QString());
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QVERIFY(window.ResultsCurrent());
    QCOMPARE(TableRow(w, 0).first(), QStringLiteral("Jan"));
    QCOMPARE(TableRow(w, 12).first(), QStringLiteral("Year"));
    QCOMPARE(TableRow(w, 12).mid(1), chinese_row.mid(1));
    QVERIFY(Child<QLabel>(w, "resultSummary")->text().startsWith(QStringLiteral("2024: ")));
    QVERIFY(Child<QLabel>(w, "bonusText")->text().contains(QStringLiteral("Costs less: ")));
    QVERIFY(Child<QLabel>(w, "settlementText")->text().startsWith(QStringLiteral("Annual settlement: ")));
    untranslated = ChineseTexts(w);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    const QStringList csv = window.ResultCsv().split(QStringLiteral("\r\n"));
    QCOMPARE(csv.first(), QStringLiteral("Income tax withheld over the year: tax year 2024"));
    QVERIFY(csv.at(1).startsWith(QStringLiteral("\"Inputs: tax year 2024, first month Jan, Salary 30000")));
    QVERIFY(csv.at(4).startsWith(QStringLiteral("Month,Withheld,Take-home pay,")));
    QVERIFY(!window.ResultText().contains(QRegularExpression(QStringLiteral("\\p{Han}"))));

    // The chooser, its items the law's in English.
    DeductionDialog dialog(2024, YearWords(YearWords::Language::kEnglish));
    untranslated = ChineseTexts(&dialog);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

// An empty month cell shows the figure above, greyed; a screen reader
// hears it there too, and a month's own figure once one is typed.
void YearWindowTest::a_screen_reader_hears_the_figures_a_month_inherits() {
    QWidget* w = window_.get();
    auto* months = Child<QTableWidget>(w, "monthTable");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(months);
    QVERIFY(table != nullptr && table->tableInterface() != nullptr);
    const auto heard = [&](int row, int column) {
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
        return cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
    };
    Type(w, "salaryEdit", QStringLiteral("12000"));
    Type(w, "additionalEdit", QStringLiteral("2000"));
    QCOMPARE(heard(3, 0), QStringLiteral("12000"));
    QCOMPARE(heard(3, 2), QStringLiteral("2000"));
    QCOMPARE(heard(3, 1), QString());
    months->setItem(8, 0, new QTableWidgetItem(QStringLiteral("15000")));
    QCOMPARE(heard(8, 0), QStringLiteral("15000"));
    Type(w, "salaryEdit", QStringLiteral("13000"));
    QCOMPARE(heard(3, 0), QStringLiteral("13000"));
    QCOMPARE(heard(8, 0), QStringLiteral("15000"));
    // Emptied, the cell inherits again; nothing inherited is typed.
    months->item(8, 0)->setText(QString());
    QCOMPARE(heard(8, 0), QStringLiteral("13000"));
    QVERIFY(Typed(months, 3, 0).isEmpty());
    QVERIFY(Typed(months, 8, 0).isEmpty());
    // Inherited figures are no input: the results stay current.
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QVERIFY(window_->ResultsCurrent());
    QCOMPARE(window_->Inputs().months[3][0], std::string());
}

// Enter computes and the focus stays in the field: the result's summary is
// announced, once, by a notification a screen reader speaks when it shows;
// a failed computation announces nothing (the focus goes to the field to
// mend, which says its problem).
void YearWindowTest::a_result_is_announced_once() {
    QWidget* w = window_.get();
    auto* announcer = w->findChild<Announcer*>();
    QVERIFY(announcer != nullptr);
    QSignalSpy announced(announcer, &Announcer::Announced);
    Type(w, "salaryEdit", QStringLiteral("30000"));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(w, "salaryEdit"));
    QCOMPARE(announced.size(), 1);
    const QString summary = Child<QLabel>(w, "resultSummary")->text();
    QCOMPARE(announced.front().front().toString(), summary);
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->text(QAccessible::Name), summary);
    Type(w, "salaryEdit", QStringLiteral("x"));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QVERIFY(!window_->ResultsCurrent());
    QCOMPARE(announced.size(), 1);
}

// A figure that is most likely a slip is asked about next to its field
// before anything is computed, as the page asks: confirmed, it is taken as
// it stands; corrected, the question goes. What is typed is never read as
// markup in a problem's words.
void YearWindowTest::a_likely_slip_is_asked_about_first() {
    QWidget* w = window_.get();
    Choose(w, "yearBox", 2024);
    Type(w, "salaryEdit", QStringLiteral("12000"));
    Type(w, "specialEdit", QStringLiteral("15000"));
    QTest::keyClick(Child<QLineEdit>(w, "specialEdit"), Qt::Key_Return);
    auto* special = Child<QLabel>(w, "specialProblem");
    QVERIFY(!window_->ResultsCurrent());
    QVERIFY(special->isVisible());
    QVERIFY2(special->text().contains(QStringLiteral("这个数比月薪还大，请确认。")),
             qPrintable(special->text()));
    // Enter again asks again; the link confirms the figure as it stands.
    QTest::keyClick(Child<QLineEdit>(w, "specialEdit"), Qt::Key_Return);
    QVERIFY(!window_->ResultsCurrent());
    emit special->linkActivated(QStringLiteral("confirm"));
    QVERIFY(window_->ResultsCurrent());
    QCOMPARE(TableRow(w, 12)[1], QStringLiteral("0.00"));  // nothing left to tax
    // A salary with a digit typed twice; corrected, nothing is left to ask.
    Type(w, "specialEdit", QString());
    Type(w, "salaryEdit", QStringLiteral("120000000"));
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    auto* salary = Child<QLabel>(w, "salaryProblem");
    QVERIFY2(salary->text().contains(QStringLiteral("一千万")), qPrintable(salary->text()));
    Type(w, "salaryEdit", QStringLiteral("12000"));
    QVERIFY(!salary->isVisible());
    QVERIFY(!Child<QLineEdit>(w, "salaryEdit")->property("invalid").toBool());
    QTest::keyClick(Child<QLineEdit>(w, "salaryEdit"), Qt::Key_Return);
    QVERIFY(window_->ResultsCurrent());
    // A problem echoes what was typed as text.
    Type(w, "otherEdit", QStringLiteral("<b>x</b>"));
    QTest::keyClick(Child<QLineEdit>(w, "otherEdit"), Qt::Key_Return);
    auto* other = Child<QLabel>(w, "otherProblem");
    QCOMPARE(other->textFormat(), Qt::PlainText);
    QVERIFY(other->text().contains(QStringLiteral("<b>x</b>")));
}

QTEST_MAIN(YearWindowTest)
#include "year_window_test.moc"
