#include "year_window/year_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "answers/law_answers.h"
#include "law/date.h"
#include "law/payments.h"
#include "ui_year_window.h"
#include "year_window/announcer.h"
#include "year_window/deduction_dialog.h"

namespace {

using year_window::Field;

QString Yuan(law::Fen fen) { return QString::fromStdString(law::WriteYuan(fen)); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

// The chart's size on paper, in points.
constexpr QSize kPrintedChart(640, 220);

// The month table's columns, in the order of the core's month figures.
constexpr std::array<Field, year_window::kMonthFields> kMonthColumns = {Field::kSalary, Field::kSpecial,
                                                                        Field::kAdditional, Field::kOther};

// The result table's figures of a month (or of the totals as a month).
QStringList Figures(const law::WithholdingMonth& month) {
    return {Yuan(month.withheld),           Yuan(month.take_home),
            Yuan(month.cumulative_income),  Yuan(month.cumulative_deductions),
            Yuan(month.cumulative_taxable), QStringLiteral("%1%").arg(month.rate_percent),
            Yuan(month.quick_deduction),    Yuan(month.cumulative_tax),
            Yuan(month.withheld_to_date)};
}

QString CsvCell(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CheaperText(const YearWords& words, law::Cheaper way) {
    switch (way) {
        case law::Cheaper::kSeparately:
            return words.Say("cheaper.separately");
        case law::Cheaper::kCombined:
            return words.Say("cheaper.combined");
        case law::Cheaper::kEqual:
            break;
    }
    return words.Say("cheaper.equal");
}

// An empty month cell takes the figure above: it shows it, greyed, so
// that what a month inherits is seen but not taken for typed.
class InheritedFigureDelegate : public QStyledItemDelegate {
public:
    InheritedFigureDelegate(std::function<QString(int column)> inherited, QObject* parent)
        : QStyledItemDelegate(parent), inherited_(std::move(inherited)) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!option->text.isEmpty()) return;
        option->text = inherited_(index.column());
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
    }

private:
    std::function<QString(int column)> inherited_;
};

// The colour of a problem: its words and the border of the field it is in.
// Set on the few widgets that show one rather than by a style sheet over the
// whole window, which every widget would then be styled through (a tenth of
// the time to the first frame).
constexpr QRgb kProblemColor = 0xb00020;

// A field marked in error, or plain again. The border, with a pixel of
// padding above and below, is as tall as the plain field's frame, so that
// the form does not move when a mark comes or goes.
void SetInvalid(QLineEdit* edit, bool invalid) {
    edit->setProperty("invalid", invalid);
    edit->setStyleSheet(invalid ? QStringLiteral("QLineEdit { border: 2px solid %1; padding: 1px 0px; }")
                                      .arg(QColor(kProblemColor).name())
                                : QString());
}

void ShowInProblemColor(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(kProblemColor));
    label->setPalette(palette);
}

// A field's problem taken away: its words, its mark and what a screen
// reader hears of it.
void ClearFieldProblem(QLineEdit* edit, QLabel* problem) {
    problem->setProperty("question", false);
    problem->clear();
    problem->hide();
    SetInvalid(edit, false);
    edit->setAccessibleDescription(QString());
}

// The settings' name of a month table column's figures.
QString MonthsKey(int column) {
    static const std::array<QString, year_window::kMonthFields> kNames = {
        QStringLiteral("months/salary"), QStringLiteral("months/special"),
        QStringLiteral("months/additional"), QStringLiteral("months/other")};
    return kNames.at(column);
}

}  // namespace

YearWindow::YearWindow(QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::YearWindow>()), words_(YearWords::ForLocale(QLocale())) {
    ui_->setupUi(this);
    words_.Apply(this);
    ui_->chart->SetWords(words_);
    announcer_ = new Announcer(ui_->resultArea);
    // A field's label shows its Alt key as "(Y)"; a screen reader, which
    // names a list by its label, hears the label's words without it.
    static const QRegularExpression kShownKey(QStringLiteral("\\(&.\\)$"));
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() != nullptr && label->text().contains(kShownKey))
            label->setAccessibleName(QString(label->text()).remove(kShownKey));
        // English labels are longer: they wrap rather than widen the form.
        if (label->buddy() != nullptr && words_.English()) label->setWordWrap(true);
        if (label->property("class") == QStringLiteral("problem")) ShowInProblemColor(label);
    }
    FillYears();
    for (int m = 1; m <= year_window::kMonthsInYear; ++m) ui_->firstMonthBox->addItem(words_.Month(m), m);
    ui_->monthTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui_->resultTable->verticalHeader()->hide();
    // The form scrolls up and down, never sideways: its pane is kept as wide
    // as the form at its narrowest, in this language and font, with room
    // for its scroll bar.
    const int form = ui_->inputs->minimumSizeHint().width() +
                     ui_->inputArea->verticalScrollBar()->sizeHint().width() +
                     2 * ui_->inputArea->frameWidth();
    ui_->inputArea->setMinimumWidth(std::max(ui_->inputArea->minimumWidth(), form));
    ui_->inputArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    fields_ = {{
        {Field::kSalary, ui_->salaryEdit, ui_->salaryProblem, "salary"},
        {Field::kSpecial, ui_->specialEdit, ui_->specialProblem, "special"},
        {Field::kAdditional, ui_->additionalEdit, ui_->additionalProblem, "additional"},
        {Field::kOther, ui_->otherEdit, ui_->otherProblem, "other"},
        {Field::kBonus, ui_->bonusEdit, ui_->bonusProblem, "bonus"},
        {Field::kLabour, ui_->labourEdit, ui_->labourProblem, "labour"},
        {Field::kAuthor, ui_->authorEdit, ui_->authorProblem, "author"},
        {Field::kRoyalty, ui_->royaltyEdit, ui_->royaltyProblem, "royalty"},
    }};

    connect(ui_->computeButton, &QPushButton::clicked, this, &YearWindow::Compute);
    for (const FieldWidgets& widgets : fields_)
        connect(widgets.edit, &QLineEdit::returnPressed, this, &YearWindow::Compute);
    connect(ui_->chooseButton, &QPushButton::clicked, this, &YearWindow::ChooseDeductions);
    ui_->monthTable->setItemDelegate(new InheritedFigureDelegate(
        [this](int column) { return FieldEdit(kMonthColumns.at(column))->text().trimmed(); },
        ui_->monthTable));
    // A cell's typing ended by Enter: its figure is in the table now.
    connect(ui_->monthTable->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                const bool entered = compute_when_typed_ && hint == QAbstractItemDelegate::SubmitModelCache;
                compute_when_typed_ = false;
                if (entered) Compute();
            });
    for (int i = 0; i < year_window::kMonthFields; ++i) {
        connect(FieldEdit(kMonthColumns.at(i)), &QLineEdit::textChanged, ui_->monthTable->viewport(),
                qOverload<>(&QWidget::update));
        connect(FieldEdit(kMonthColumns.at(i)), &QLineEdit::textChanged, this, &YearWindow::ExposeInherited);
    }
    connect(ui_->monthTable, &QTableWidget::itemChanged, this, &YearWindow::ExposeInherited);
    connect(ui_->monthTable->model(), &QAbstractItemModel::rowsRemoved, this, &YearWindow::ExposeInherited);
    ui_->monthTable->addAction(ui_->fillDownAction);
    connect(ui_->fillDownAction, &QAction::triggered, this, &YearWindow::FillDown);
    connect(ui_->yearBox, &QComboBox::currentIndexChanged, this, &YearWindow::ShowRules);
    connect(ui_->firstMonthBox, &QComboBox::currentIndexChanged, this, &YearWindow::ShowRules);
    // The two ways of counting the basic deduction from January exclude
    // each other.
    connect(ui_->fromJanuaryCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui_->lowEarnerCheck->setChecked(false);
    });
    connect(ui_->lowEarnerCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui_->fromJanuaryCheck->setChecked(false);
    });
    connect(ui_->copyAction, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(ResultText()); });
    connect(ui_->saveCsvAction, &QAction::triggered, this, &YearWindow::SaveCsvAs);
    connect(ui_->printAction, &QAction::triggered, this, &YearWindow::Print);
    connect(ui_->pdfAction, &QAction::triggered, this, &YearWindow::ExportPdf);
    connect(ui_->forgetAction, &QAction::triggered, this, &YearWindow::ConfirmForget);
    connect(ui_->quitAction, &QAction::triggered, this, &QWidget::close);

    // Until the first computation the results' side says only what to do:
    // no empty table or chart (nor their drawing before the first frame).
    // They keep their place, so that the panes are as wide as with them.
    first_words_ = ui_->resultSummary->text();
    for (QWidget* result : {static_cast<QWidget*>(ui_->resultTable), static_cast<QWidget*>(ui_->chart)}) {
        QSizePolicy policy = result->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        result->setSizePolicy(policy);
    }
    ClearResults();
    Restore();
    ExposeInherited();
    ShowRules();
    // The inputs kept from the last run come back with their results, as
    // the window was left (nothing is said of inputs that do not answer).
    if (!ui_->salaryEdit->text().trimmed().isEmpty()) {
        const year_window::SheetAnswer kept = year_window::AnswerSheet(Inputs());
        if (kept.Answered()) ShowCurrent(kept);
    }
    // Each field's clear button (×) is named for what it clears.
    for (const FieldWidgets& widgets : fields_) {
        for (QToolButton* button : widgets.edit->findChildren<QToolButton*>())
            button->setAccessibleName(words_.Say("clearField", {{"field", widgets.edit->accessibleName()}}));
    }
    // A likely slip confirmed is taken as it stands; corrected instead, the
    // question goes with the figure it asked about.
    for (int i = 0; i < year_window::kMonthFields; ++i) {
        QLineEdit* edit = FieldEdit(kMonthColumns.at(i));
        QLabel* problem = FieldProblem(kMonthColumns.at(i));
        connect(problem, &QLabel::linkActivated, this, [this, i, edit] {
            confirmed_.at(i) = edit->text();
            Compute();
        });
        connect(edit, &QLineEdit::textChanged, this, [edit, problem] {
            if (problem->property("question").toBool()) ClearFieldProblem(edit, problem);
        });
    }
    // Any change of an input leaves the results shown out of date.
    for (const FieldWidgets& widgets : fields_)
        connect(widgets.edit, &QLineEdit::textChanged, this, &YearWindow::MarkOutOfDate);
    for (QComboBox* box : {ui_->yearBox, ui_->firstMonthBox})
        connect(box, &QComboBox::currentIndexChanged, this, &YearWindow::MarkOutOfDate);
    for (QCheckBox* check : {ui_->fromJanuaryCheck, ui_->lowEarnerCheck})
        connect(check, &QCheckBox::toggled, this, &YearWindow::MarkOutOfDate);
    connect(ui_->monthTable, &QTableWidget::itemChanged, this, &YearWindow::MarkOutOfDate);
    connect(ui_->monthTable->model(), &QAbstractItemModel::rowsRemoved, this, &YearWindow::MarkOutOfDate);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui_->yearBox, ui_->firstMonthBox, ui_->fromJanuaryCheck, ui_->lowEarnerCheck, ui_->monthTable})
        widget->installEventFilter(this);
    ui_->salaryEdit->setFocus();
}

bool YearWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // An open list takes Enter as its choice. In a month's cell being
        // typed in, Enter first ends the typing: the cell's editor hands
        // its figure to the table only after this key (its delegate queues
        // it), so the year is computed once the editor has closed, with the
        // figure typed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QWidget* focus = QApplication::focusWidget();
            const bool typing_in_a_cell = watched == ui_->monthTable && focus != ui_->monthTable &&
                                          ui_->monthTable->isAncestorOf(focus);
            if (typing_in_a_cell)
                compute_when_typed_ = true;
            else
                Compute();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

YearWindow::~YearWindow() = default;

// An empty month cell shows the figure above, greyed (the delegate draws
// it); a screen reader reads it too, as the cell's accessible text, while
// the cell's own text stays empty (what a month inherits is not typed).
void YearWindow::ExposeInherited() {
    QTableWidget* months = ui_->monthTable;
    // Not an input's change: no result goes out of date for it.
    const QSignalBlocker quiet(months);
    for (int c = 0; c < months->columnCount(); ++c) {
        const QString inherited = FieldEdit(kMonthColumns.at(c))->text().trimmed();
        for (int m = 0; m < months->rowCount(); ++m) {
            QTableWidgetItem* cell = months->item(m, c);
            const bool typed = cell != nullptr && !cell->text().isEmpty();
            if (typed || (cell == nullptr && inherited.isEmpty())) {
                if (cell != nullptr) cell->setData(Qt::AccessibleTextRole, QVariant());
                continue;
            }
            if (cell == nullptr) {
                cell = new QTableWidgetItem;
                months->setItem(m, c, cell);
            }
            cell->setData(Qt::AccessibleTextRole, inherited);
        }
    }
}

void YearWindow::FillYears() {
    const int this_year = QDate::currentDate().year();
    for (int year = year_window::FirstTaxYear(); year <= this_year + 1; ++year)
        ui_->yearBox->addItem(QString::number(year), year);
    ui_->yearBox->setCurrentIndex(ui_->yearBox->findData(this_year));
}

// The ways of counting the basic deduction that the chosen year allows; one
// it does not is disabled, with the reason.
void YearWindow::ShowRules() {
    const int year = ui_->yearBox->currentData().toInt();
    const year_window::YearRules rules = year_window::RulesOfYear(year);
    const law::Date last_month{year, 12, 1};
    QStringList notes;
    const auto allow = [&](QCheckBox* check, law::Date since, const char* what) {
        const bool allowed = rules.cumulative && !(last_month < since);
        check->setEnabled(allowed);
        if (!allowed) {
            check->setChecked(false);
            notes << words_.Say("ruleSince", {{"rule", words_.Say(what)},
                                              {"year", QString::number(since.year)},
                                              {"month", QString::number(since.month)},
                                              {"chosen", QString::number(year)}});
        }
    };
    allow(ui_->fromJanuaryCheck, rules.from_january_since, "rule.fromJanuary");
    allow(ui_->lowEarnerCheck, rules.low_earner_since, "rule.lowEarner");
    ui_->countNote->setText(notes.join(QLatin1Char('\n')));
    ui_->countNote->setVisible(!notes.isEmpty());
    // Months before the first are not part of the year.
    const int first = ui_->firstMonthBox->currentData().toInt();
    for (int m = 1; m <= year_window::kMonthsInYear; ++m) ui_->monthTable->setRowHidden(m - 1, m < first);
}

year_window::SheetInput YearWindow::Inputs() const {
    year_window::SheetInput input;
    input.year = ui_->yearBox->currentData().toInt();
    input.first_month = ui_->firstMonthBox->currentData().toInt();
    if (ui_->fromJanuaryCheck->isChecked()) input.count = law::DeductionCount::kFromJanuary;
    if (ui_->lowEarnerCheck->isChecked()) input.count = law::DeductionCount::kLowEarner;
    for (int i = 0; i < year_window::kMonthFields; ++i) {
        input.common[i] = FieldEdit(kMonthColumns[i])->text().toStdString();
        for (int m = 0; m < year_window::kMonthsInYear; ++m) {
            if (const QTableWidgetItem* cell = ui_->monthTable->item(m, i))
                input.months[m][i] = cell->text().toStdString();
        }
    }
    input.bonus = ui_->bonusEdit->text().toStdString();
    input.labour = ui_->labourEdit->text().toStdString();
    input.author = ui_->authorEdit->text().toStdString();
    input.royalty = ui_->royaltyEdit->text().toStdString();
    input.language = words_.ForAnswers();
    for (int i = 0; i < year_window::kMonthFields; ++i)
        input.confirmed.at(i) = confirmed_.at(i) == FieldEdit(kMonthColumns[i])->text();
    return input;
}

const YearWindow::FieldWidgets* YearWindow::FindField(Field field) const {
    for (const FieldWidgets& widgets : fields_)
        if (widgets.field == field) return &widgets;
    return nullptr;
}

QLineEdit* YearWindow::FieldEdit(Field field) const {
    const FieldWidgets* widgets = FindField(field);
    return widgets != nullptr ? widgets->edit : nullptr;
}

// A problem with the year as a whole is said below the button.
QLabel* YearWindow::FieldProblem(Field field) const {
    const FieldWidgets* widgets = FindField(field);
    return widgets != nullptr ? widgets->problem : ui_->yearProblem;
}

void YearWindow::ClearProblems() {
    ui_->yearProblem->clear();
    ui_->yearProblem->hide();
    for (const FieldWidgets& widgets : fields_) ClearFieldProblem(widgets.edit, widgets.problem);
    ui_->monthProblem->clear();
    ui_->monthProblem->hide();
    for (int m = 0; m < ui_->monthTable->rowCount(); ++m) {
        for (int i = 0; i < ui_->monthTable->columnCount(); ++i) {
            if (QTableWidgetItem* cell = ui_->monthTable->item(m, i)) {
                cell->setData(Qt::BackgroundRole, QVariant());
                cell->setToolTip(QString());
                cell->setData(Qt::AccessibleDescriptionRole, QVariant());
            }
        }
    }
}

// A problem next to its field, in the core's words; a month's cell is
// marked in the table and named below it.
void YearWindow::ShowProblem(const year_window::SheetProblem& problem) {
    const QString message = Text(problem.message);
    if (problem.month > 0) {
        const auto column = static_cast<int>(
            std::find(kMonthColumns.begin(), kMonthColumns.end(), problem.field) - kMonthColumns.begin());
        QTableWidgetItem* cell = ui_->monthTable->item(problem.month - 1, column);
        if (cell == nullptr) {
            cell = new QTableWidgetItem;
            ui_->monthTable->setItem(problem.month - 1, column, cell);
        }
        cell->setBackground(QColor(0xff, 0xd7, 0xd7));
        cell->setToolTip(message);
        cell->setData(Qt::AccessibleDescriptionRole, message);
        const QString name = ui_->monthTable->horizontalHeaderItem(column)->text();
        const QString line = words_.Say(
            "monthProblem", {{"month", words_.Month(problem.month)}, {"field", name}, {"problem", message}});
        ui_->monthProblem->setText(
            ui_->monthProblem->text().isEmpty() ? line : ui_->monthProblem->text() + '\n' + line);
        ui_->monthProblem->show();
        return;
    }
    QLabel* label = FieldProblem(problem.field);
    if (!problem.Question()) {
        // What was typed is echoed as it is, never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setText(message);
    } else {
        // A likely slip: asked about, with a link that confirms the figure.
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                       Qt::LinksAccessibleByKeyboard);
        label->setText(message.toHtmlEscaped() + QStringLiteral(" <a href=\"confirm\">") +
                       words_.Say("confirm").toHtmlEscaped() + QStringLiteral("</a>"));
    }
    label->setProperty("question", problem.Question());
    label->show();
    if (QLineEdit* edit = FieldEdit(problem.field)) {
        SetInvalid(edit, true);
        edit->setAccessibleDescription(message);
    }
}

void YearWindow::Compute() {
    ClearProblems();
    const year_window::SheetAnswer answer = year_window::AnswerSheet(Inputs());
    if (!answer.Answered()) {
        for (const year_window::SheetProblem& problem : answer.problems) ShowProblem(problem);
        // The first field to mend gets the focus; what was typed stays.
        const year_window::SheetProblem& first = answer.problems.front();
        if (first.month > 0) {
            const auto column =
                std::find(kMonthColumns.begin(), kMonthColumns.end(), first.field) - kMonthColumns.begin();
            ui_->monthTable->setCurrentCell(first.month - 1, static_cast<int>(column));
            ui_->monthTable->setFocus();
        } else if (QLineEdit* edit = FieldEdit(first.field)) {
            edit->setFocus();
            edit->selectAll();
        } else {
            ui_->yearBox->setFocus();
        }
        // What is shown no longer answers the inputs; what to do now is
        // the status bar's last word.
        MarkOutOfDate();
        statusBar()->showMessage(words_.Say("figuresToMend"));
        return;
    }
    ShowCurrent(answer);
    Remember();
    // The focus stays where the person pressed Enter; what was worked out
    // is said once.
    announcer_->Announce(ui_->resultSummary->text());
}

void YearWindow::ShowCurrent(const year_window::SheetAnswer& answer) {
    ShowAnswer(answer);
    results_current_ = true;
    answered_inputs_ = InputsInWords();
    answered_on_ = QDate::currentDate().toString(Qt::ISODate);
    SetResultsEnabled(true);
}

// The results drawn as current, or greyed as out of date.
void YearWindow::SetResultsEnabled(bool enabled) {
    for (QWidget* result :
         {static_cast<QWidget*>(ui_->resultTable), static_cast<QWidget*>(ui_->chart),
          static_cast<QWidget*>(ui_->bonusText), static_cast<QWidget*>(ui_->settlementText)})
        result->setEnabled(enabled);
}

void YearWindow::MarkOutOfDate() {
    if (!results_current_) return;
    results_current_ = false;
    // Greyed and said so, to the eye and to a screen reader, until the
    // next computation; nothing out of date is copied, saved or printed.
    SetResultsEnabled(false);
    ui_->resultSummary->setText(words_.Say("outOfDate") + QLatin1Char('\n') + ui_->resultSummary->text());
    // The status bar gave the answer; it no longer does.
    statusBar()->showMessage(words_.Say("outOfDate"));
    QAccessibleEvent changed(ui_->resultSummary, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    SetExportsEnabled(false);
}

// Back to what the window shows before its first computation.
void YearWindow::ClearResults() {
    results_current_ = false;
    ui_->resultTable->setRowCount(0);
    ui_->resultTable->hide();
    ui_->chart->SetBars({});
    ui_->chart->hide();
    ui_->resultSummary->setText(first_words_);
    ui_->bonusText->clear();
    ui_->bonusText->hide();
    ui_->settlementText->clear();
    SetExportsEnabled(false);
}

void YearWindow::SetExportsEnabled(bool enabled) {
    for (QAction* action : {ui_->copyAction, ui_->saveCsvAction, ui_->printAction, ui_->pdfAction})
        action->setEnabled(enabled);
}

QString YearWindow::InputsInWords() const {
    QStringList words{words_.Say("taxYear", {{"year", ui_->yearBox->currentText()}}),
                      words_.Say("firstMonthItem", {{"month", ui_->firstMonthBox->currentText()}})};
    for (const FieldWidgets& widgets : fields_) {
        const QString text = widgets.edit->text().trimmed();
        if (!text.isEmpty())
            words << words_.Say("fieldItem", {{"field", widgets.edit->accessibleName()}, {"value", text}});
    }
    for (int m = 0; m < ui_->monthTable->rowCount(); ++m) {
        for (int c = 0; c < ui_->monthTable->columnCount(); ++c) {
            const QTableWidgetItem* cell = ui_->monthTable->item(m, c);
            if (cell == nullptr || cell->text().trimmed().isEmpty()) continue;
            words << words_.Say("monthCellItem", {{"month", words_.Month(m + 1)},
                                                  {"field", ui_->monthTable->horizontalHeaderItem(c)->text()},
                                                  {"value", cell->text().trimmed()}});
        }
    }
    if (ui_->fromJanuaryCheck->isChecked()) words << ui_->fromJanuaryCheck->text();
    if (ui_->lowEarnerCheck->isChecked()) words << ui_->lowEarnerCheck->text();
    return words.join(words_.Say("listSeparator"));
}

QStringList YearWindow::ExportHeading() const {
    return {words_.Say("exportTitle",
                       {{"title", windowTitle()},
                        {"taxYear", words_.Say("taxYear", {{"year", ui_->yearBox->currentText()}})}}),
            words_.Say("exportInputs", {{"inputs", answered_inputs_}}),
            words_.Say("workedOutOn", {{"day", answered_on_}})};
}

void YearWindow::ShowAnswer(const year_window::SheetAnswer& answer) {
    QTableWidget* table = ui_->resultTable;
    table->setRowCount(0);
    const auto add_row = [table](const QString& label, const QStringList& figures) {
        const int row = table->rowCount();
        table->insertRow(row);
        auto* head = new QTableWidgetItem(label);
        table->setItem(row, 0, head);
        // The row's header, read by a screen reader with each cell, is the
        // month (the header itself is not shown: the first column says it).
        table->setVerticalHeaderItem(row, new QTableWidgetItem(label));
        for (int i = 0; i < figures.size(); ++i) {
            auto* item = new QTableWidgetItem(figures[i]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, i + 1, item);
        }
    };
    std::vector<YearChart::Bar> bars;
    for (const law::WithholdingMonth& month : answer.months) {
        add_row(words_.Month(month.month.month), Figures(month));
        bars.push_back({month.month.month, month.withheld});
    }
    // The totals: the year's withholding and take-home pay, and the last
    // month's cumulative figures, which are the year's.
    add_row(words_.Say("year"), Figures(answers::TotalsAsMonth(answer.totals)));
    ui_->chart->SetBars(std::move(bars));
    // Each column as wide as its figures, measured only once there are any.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->show();
    ui_->chart->show();

    const QString summary = words_.Say("said", {{"year", QString::number(answer.totals.year)},
                                                {"withheld", Yuan(answer.totals.withheld)},
                                                {"take_home", Yuan(answer.totals.take_home)}});
    ui_->resultSummary->setText(summary);

    // The bonus: taxed on its own or added to the year's wages.
    QStringList bonus;
    if (answer.bonus) {
        const law::BonusChoice& choice = answer.bonus_choice;
        bonus << words_.Say("bonusHeadingWages", {{"amount", Yuan(*answer.bonus)}});
        if (choice.problem == law::BonusProblem::kNone) {
            bonus << words_.Say("bonusSeparately", {{"tax", Yuan(choice.separately)},
                                                    {"wages", Yuan(choice.tax_on_wages)},
                                                    {"bonus", Yuan(choice.bonus.tax)}});
        } else {
            bonus << words_.Say("bonusNotSeparate");
        }
        bonus << words_.Say("bonusCombined", {{"tax", Yuan(choice.combined)}});
        const law::Cheaper way = choice.cheaper;
        if (choice.problem == law::BonusProblem::kNone) {
            QString cheaper = words_.Say("bonusCheaper", {{"way", CheaperText(words_, way)}});
            if (way != law::Cheaper::kEqual)
                cheaper += words_.Say("bonusSaving", {{"amount", Yuan(choice.saving)}});
            bonus << cheaper;
        }
        bonus << words_.Say("bonusAfterTax", {{"amount", Yuan(choice.after_tax)}}) +
                     (way == law::Cheaper::kEqual ? QString() : words_.Say("bonusAfterTaxCheaper"));
        bonus << words_.Say("bonusTakeHome", {{"amount", Yuan(answer.take_home_with_bonus)}});
        // The choice above weighs the wages alone; with payments for
        // services and the like the settlement weighs them too, and may
        // choose the other way: then it is said which one holds.
        const law::SettlementInput& year_in = answer.settlement_input;
        const bool payments = year_in.labour != 0 || year_in.author != 0 || year_in.royalty != 0;
        if (payments && answer.settlement_problem.empty() && answer.settlement.combined &&
            answer.settlement.cheaper != choice.cheaper) {
            bonus << words_.Say("bonusSettlementOtherwise",
                                {{"way", CheaperText(words_, answer.settlement.cheaper)}});
        }
        if (choice.edge_leaves_more) {
            bonus << words_.Say("bonusEdge",
                                {{"edge", Yuan(choice.edge)}, {"after", Yuan(choice.edge_after_tax)}});
        }
    }
    ui_->bonusText->setText(bonus.join(QLatin1Char('\n')));
    ui_->bonusText->setVisible(!bonus.isEmpty());

    // The year's settlement, with the other incomes and the bonus.
    QStringList settle;
    if (!answer.settlement_problem.empty()) {
        settle << words_.Say("settlement", {{"result", Text(answer.settlement_problem)}});
    } else {
        const law::Settlement& s = answer.settlement;
        QString result;
        switch (s.result) {
            case law::SettlementResult::kRefund:
                result = words_.Say("settlementRefund", {{"amount", Yuan(s.amount)}});
                break;
            case law::SettlementResult::kPay:
                result = words_.Say("settlementPay", {{"amount", Yuan(s.amount)}});
                break;
            case law::SettlementResult::kExempt:
                result = words_.Say("settleExemptWithin", {{"amount", Yuan(s.amount)}});
                break;
            case law::SettlementResult::kNone:
                result = words_.Say("settlementNone");
                break;
        }
        settle << words_.Say("settlement", {{"result", result}})
               << words_.Say("settlementWay", {{"income", Yuan(s.way.income)},
                                               {"deductions", Yuan(s.way.deductions)},
                                               {"taxable", Yuan(s.way.taxable)},
                                               {"rate", QString::number(s.way.rate_percent)},
                                               {"quick", Yuan(s.way.quick_deduction)}})
               << words_.Say("settlementTax", {{"tax", Yuan(s.way.tax)}, {"withheld", Yuan(s.withheld)}});
        // What the lines hold that the inputs do not show as such.
        if (s.way.payments != 0) {
            const law::PaymentRule* rule =
                law::RuleInForce(law::PaymentRules(), law::Date{answer.settlement_input.year, 12, 31});
            QString shares;
            if (rule != nullptr) {
                const int kept = 100 - rule->expense_percent;
                for (const law::PaymentKind& kind : rule->kinds) {
                    if (!shares.isEmpty()) shares += words_.Say("listSeparator");
                    const std::string key = "kind." + std::string(kind.kind);
                    shares += words_.Say("paymentShare",
                                         {{"kind", words_.Say(key.c_str())},
                                          {"percent", QString::number(kept * kind.counted_percent / 100)}});
                }
            }
            settle << words_.Say("settlementPayments",
                                 {{"amount", Yuan(s.way.payments)}, {"shares", shares}});
        }
        if (answer.withheld_on_payments != 0 || answer.withheld_on_bonus != 0) {
            QStringList parts{words_.Say("withheldOnWages", {{"amount", Yuan(answer.totals.withheld)}})};
            if (answer.withheld_on_payments != 0)
                parts << words_.Say("withheldOnPayments", {{"amount", Yuan(answer.withheld_on_payments)}});
            if (answer.withheld_on_bonus != 0)
                parts << words_.Say("withheldOnBonus", {{"amount", Yuan(answer.withheld_on_bonus)}});
            settle << words_.Say("withheldParts", {{"parts", parts.join(words_.Say("listSeparator"))}});
        }
        if (s.way.bonus_tax != 0)
            settle << words_.Say("settlementBonusTax", {{"amount", Yuan(s.way.bonus_tax)}});
        if (s.combined) settle << words_.Say("settlementCheaper", {{"way", CheaperText(words_, s.cheaper)}});
    }
    ui_->settlementText->setText(settle.join(QLatin1Char('\n')));
    ui_->settlementText->setVisible(true);

    SetExportsEnabled(true);
    statusBar()->showMessage(summary);
}

// --- the results as text, CSV and paper ---------------------------------------

namespace {

QStringList HeaderTexts(const QTableWidget* table) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c) texts << table->horizontalHeaderItem(c)->text();
    return texts;
}

QStringList RowTexts(const QTableWidget* table, int row) {
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* item = table->item(row, c);
        texts << (item != nullptr ? item->text() : QString());
    }
    return texts;
}

}  // namespace

QString YearWindow::ResultText() const {
    // Nothing answered yet: the table is filled only by an answer.
    if (ui_->resultTable->rowCount() == 0) return {};
    const QTableWidget* table = ui_->resultTable;
    QStringList lines = ExportHeading();
    lines << ui_->resultSummary->text() << HeaderTexts(table).join(QLatin1Char('\t'));
    for (int r = 0; r < table->rowCount(); ++r) lines << RowTexts(table, r).join(QLatin1Char('\t'));
    if (!ui_->bonusText->text().isEmpty()) lines << QString() << ui_->bonusText->text();
    lines << QString() << ui_->settlementText->text();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString YearWindow::ResultCsv() const {
    const QTableWidget* table = ui_->resultTable;
    QStringList lines;
    const auto csv_line = [](const QStringList& cells) {
        QStringList quoted;
        for (const QString& cell : cells) quoted << CsvCell(cell);
        return quoted.join(QLatin1Char(','));
    };
    // What the table answers first, a cell a line, and an empty line.
    for (const QString& line : ExportHeading()) lines << CsvCell(line);
    lines << QString();
    lines << csv_line(HeaderTexts(table));
    for (int r = 0; r < table->rowCount(); ++r) lines << csv_line(RowTexts(table, r));
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool YearWindow::SaveCsv(const QString& path, QString& error) const {
    // Written whole or not at all: an old file is replaced only once the
    // new one is complete. The byte-order mark tells spreadsheets that the
    // file is UTF-8.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    file.write("\xEF\xBB\xBF");
    file.write(ResultCsv().toUtf8());
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

std::unique_ptr<QTextDocument> YearWindow::ResultDocument() const {
    auto document = std::make_unique<QTextDocument>();
    const QTableWidget* table = ui_->resultTable;
    const auto escaped = [](const QString& text) {
        return text.toHtmlEscaped().replace(QLatin1Char('\n'), "<br>");
    };
    const QStringList heading = ExportHeading();
    QString html = QStringLiteral("<h2>%1</h2><p>%2<br>%3</p><p>%4</p>")
                       .arg(escaped(heading[0]), escaped(heading[1]), escaped(heading[2]),
                            escaped(ui_->resultSummary->text()));
    // Figures are never broken across lines: the table takes the page's
    // width in a smaller type instead.
    html += QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
        "style=\"font-size: 8pt; white-space: nowrap\"><tr>");
    for (const QString& head : HeaderTexts(table)) html += QStringLiteral("<th>%1</th>").arg(escaped(head));
    html += QStringLiteral("</tr>");
    for (int r = 0; r < table->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        const QStringList cells = RowTexts(table, r);
        for (int c = 0; c < cells.size(); ++c)
            html += (c == 0 ? QStringLiteral("<td>%1</td>") : QStringLiteral("<td align=\"right\">%1</td>"))
                        .arg(escaped(cells[c]));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    // The chart drawn for paper at a size of its own, whatever the window's.
    YearChart chart;
    chart.SetWords(words_);
    chart.SetBars(ui_->chart->Bars());
    chart.resize(kPrintedChart);
    QImage picture(kPrintedChart * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::white);
    chart.render(&picture);
    document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart.png")), picture);
    html += QStringLiteral("<p><img src=\"chart.png\"></p>");
    if (!ui_->bonusText->text().isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(escaped(ui_->bonusText->text()));
    html += QStringLiteral("<p>%1</p>").arg(escaped(ui_->settlementText->text()));
    document->setHtml(html);
    // After the markup, which would set a title of its own.
    document->setMetaInformation(QTextDocument::DocumentTitle, heading.front());
    return document;
}

void YearWindow::PrintTo(QPrinter& printer) const {
    const std::unique_ptr<QTextDocument> document = ResultDocument();
    // The PDF's Title is the printer's document name.
    printer.setDocName(document->metaInformation(QTextDocument::DocumentTitle));
    document->print(&printer);
}

bool YearWindow::SavePdf(const QString& path, QString& error) const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PrintTo(printer);
    // A file that cannot be written leaves the printer in its error state.
    if (printer.printerState() == QPrinter::Error || !QFileInfo(path).isFile()) {
        error = words_.Say("cannotWrite");
        return false;
    }
    return true;
}

// A save dialog starts in the folder saved to last, else in the documents
// folder (or the home folder), not wherever the program was started from.
QString YearWindow::AskSavePath(const QString& title, const QString& suffix, const QString& filter) {
    QString folder = QSettings().value("save_folder").toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    const QString name =
        words_.Say("fileName", {{"year", ui_->yearBox->currentText()}}) + QLatin1Char('.') + suffix;
    return QFileDialog::getSaveFileName(this, title, QDir(folder).filePath(name), filter);
}

void YearWindow::Saved(const QString& path, bool saved, const QString& error) {
    if (saved) {
        QSettings().setValue("save_folder", QFileInfo(path).absolutePath());
        statusBar()->showMessage(words_.Say("saved", {{"path", path}}));
    } else
        QMessageBox::warning(this, windowTitle(), words_.Say("notSaved", {{"path", path}, {"error", error}}));
}

void YearWindow::SaveCsvAs() {
    const QString path =
        AskSavePath(words_.Say("saveCsvTitle"), QStringLiteral("csv"), words_.Say("csvFilter"));
    if (path.isEmpty()) return;
    QString error;
    const bool saved = SaveCsv(path, error);
    Saved(path, saved, error);
}

void YearWindow::ExportPdf() {
    const QString path = AskSavePath(words_.Say("pdfTitle"), QStringLiteral("pdf"), words_.Say("pdfFilter"));
    if (path.isEmpty()) return;
    QString error;
    const bool saved = SavePdf(path, error);
    Saved(path, saved, error);
}

void YearWindow::Print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) PrintTo(printer);
}

// A raise from this month on: the current cell's figure for every later
// month of its column (an empty cell clears theirs, so that they inherit).
void YearWindow::FillDown() {
    QTableWidget* months = ui_->monthTable;
    const int row = months->currentRow();
    const int column = months->currentColumn();
    if (row < 0 || column < 0) return;
    const QTableWidgetItem* current = months->item(row, column);
    const QString figure = current != nullptr ? current->text() : QString();
    for (int later = row + 1; later < months->rowCount(); ++later) {
        if (figure.isEmpty())
            delete months->takeItem(later, column);
        else
            months->setItem(later, column, new QTableWidgetItem(figure));
    }
}

// --- the chooser ----------------------------------------------------------------

void YearWindow::ChooseDeductions() {
    DeductionDialog dialog(ui_->yearBox->currentData().toInt(), words_, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Monthly()) return;
    // The figure replaces the field's only now that the person accepted
    // it, and the note says what it replaced.
    const QString before = ui_->additionalEdit->text().trimmed();
    const QString now = Yuan(*dialog.Monthly());
    ui_->additionalEdit->setText(now);
    ui_->chooserNote->setText(
        before.isEmpty() ? words_.Say("appliedMonthly", {{"amount", now}})
                         : words_.Say("appliedReplacingMonthly", {{"amount", now}, {"before", before}}));
    ui_->chooserNote->show();
    ui_->additionalEdit->setFocus();
}

// --- the inputs kept between runs -------------------------------------------------

void YearWindow::Remember() const {
    QSettings settings;
    settings.setValue("year", ui_->yearBox->currentData());
    settings.setValue("first_month", ui_->firstMonthBox->currentData());
    for (const FieldWidgets& widgets : fields_) settings.setValue(widgets.key, widgets.edit->text());
    for (int i = 0; i < year_window::kMonthFields; ++i) {
        QStringList months;
        for (int m = 0; m < year_window::kMonthsInYear; ++m) {
            const QTableWidgetItem* cell = ui_->monthTable->item(m, i);
            months << (cell != nullptr ? cell->text() : QString());
        }
        settings.setValue(MonthsKey(i), months);
    }
    settings.setValue("from_january", ui_->fromJanuaryCheck->isChecked());
    settings.setValue("low_earner", ui_->lowEarnerCheck->isChecked());
    settings.setValue("geometry", saveGeometry());
}

void YearWindow::Restore() {
    const QSettings settings;
    if (const int index = ui_->yearBox->findData(settings.value("year")); index >= 0)
        ui_->yearBox->setCurrentIndex(index);
    if (const int index = ui_->firstMonthBox->findData(settings.value("first_month")); index >= 0)
        ui_->firstMonthBox->setCurrentIndex(index);
    for (const FieldWidgets& widgets : fields_) widgets.edit->setText(settings.value(widgets.key).toString());
    for (int i = 0; i < year_window::kMonthFields; ++i) {
        const QStringList months = settings.value(MonthsKey(i)).toStringList();
        for (int m = 0; m < year_window::kMonthsInYear && m < months.size(); ++m) {
            if (!months[m].isEmpty()) ui_->monthTable->setItem(m, i, new QTableWidgetItem(months[m]));
        }
    }
    ui_->fromJanuaryCheck->setChecked(settings.value("from_january").toBool());
    ui_->lowEarnerCheck->setChecked(settings.value("low_earner").toBool());
    // The size last left, or the designed one where the screen holds it.
    if (!settings.contains("geometry") || !restoreGeometry(settings.value("geometry").toByteArray()))
        resize(size().boundedTo(screen()->availableSize() * 0.9));
}

void YearWindow::ConfirmForget() {
    const auto answer = QMessageBox::question(this, windowTitle(), words_.Say("forgetQuestion"),
                                              QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) Forget();
}

void YearWindow::Forget() {
    QSettings().clear();
    confirmed_ = {};
    ClearResults();
    for (const FieldWidgets& widgets : fields_) widgets.edit->clear();
    ui_->monthTable->clearContents();
    ui_->fromJanuaryCheck->setChecked(false);
    ui_->lowEarnerCheck->setChecked(false);
    ui_->firstMonthBox->setCurrentIndex(0);
    ui_->yearBox->setCurrentIndex(ui_->yearBox->findData(QDate::currentDate().year()));
    ui_->chooserNote->hide();
    ClearProblems();
    statusBar()->showMessage(words_.Say("forgottenInputs"));
    ui_->salaryEdit->setFocus();
}

void YearWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The form's and the results' widths side by side, in logical pixels:
    // below them each pane would scroll sideways.
    constexpr int kSideBySide = 960;
    const Qt::Orientation wanted = width() < kSideBySide ? Qt::Vertical : Qt::Horizontal;
    if (ui_->splitter->orientation() != wanted) ui_->splitter->setOrientation(wanted);
}

void YearWindow::closeEvent(QCloseEvent* event) {
    Remember();
    QMainWindow::closeEvent(event);
}
