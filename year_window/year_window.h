#pragma once
// The year window: a resident's tax year of cumulative withholding, the
// annual bonus and the year's settlement, by today's law. Its layout, texts
// and tab order are the window description year_window.ui; this class
// gathers the fields, asks the core (year_window/year_sheet.h) and shows the
// answer. It keeps the last inputs between runs. It speaks Chinese, or
// English where the person prefers it (year_words.h).

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

#include "year_window/year_sheet.h"
#include "year_window/year_words.h"

class Announcer;
class QLineEdit;
class QLabel;
class QPrinter;
class QTextDocument;

namespace Ui {
class YearWindow;
}

class YearWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit YearWindow(QWidget* parent = nullptr);
    ~YearWindow() override;

    // The fields as they stand, as the core reads them.
    year_window::SheetInput Inputs() const;

    // The results as text: the table's rows tab-separated, then the bonus
    // and the settlement; and the table as CSV (UTF-8, comma-separated,
    // a cell quoted where it needs it).
    QString ResultText() const;
    QString ResultCsv() const;
    // Writes the CSV to a file; the error in words when it cannot.
    bool SaveCsv(const QString& path, QString& error) const;
    // The results laid out for paper, and printed on a printer (a PDF file
    // or a real one).
    std::unique_ptr<QTextDocument> ResultDocument() const;
    void PrintTo(QPrinter& printer) const;
    bool SavePdf(const QString& path, QString& error) const;

    // Whether the results shown answer the inputs as they stand: an input
    // changed since, or a computation that failed, leaves them out of date
    // (marked so, and not copied, saved or printed).
    bool ResultsCurrent() const { return results_current_; }

public slots:
    void Compute();
    void ChooseDeductions();
    // Clears the inputs and the results and forgets the kept inputs; the
    // menu's action asks first (ConfirmForget).
    void Forget();
    void ConfirmForget();
    void FillDown();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Narrower than the form and the results side by side need (a small or
    // scaled screen), the window lays them out one above the other.
    void resizeEvent(QResizeEvent* event) override;
    // Enter in the year's and first month's lists, the check boxes and the
    // month table computes, as in the fields.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillYears();
    void ExposeInherited();
    void ShowRules();
    void ClearProblems();
    void ShowProblem(const year_window::SheetProblem& problem);
    void ShowAnswer(const year_window::SheetAnswer& answer);
    // An answer shown as the results of the inputs as they stand.
    void ShowCurrent(const year_window::SheetAnswer& answer);
    void MarkOutOfDate();
    void SetResultsEnabled(bool enabled);
    void ClearResults();
    void SetExportsEnabled(bool enabled);
    // The inputs in words, one line: what an export answers.
    QString InputsInWords() const;
    // What every export begins with: the year, the inputs and the day.
    QStringList ExportHeading() const;
    QLineEdit* FieldEdit(year_window::Field field) const;
    QLabel* FieldProblem(year_window::Field field) const;
    void Restore();
    void Remember() const;
    QString AskSavePath(const QString& title, const QString& suffix, const QString& filter);
    void Saved(const QString& path, bool saved, const QString& error);
    void SaveCsvAs();
    void Print();
    void ExportPdf();

    // Each amount field with the label its problem is said in and the name
    // it is kept under between runs.
    struct FieldWidgets {
        year_window::Field field;
        QLineEdit* edit;
        QLabel* problem;
        const char* key;
    };
    const FieldWidgets* FindField(year_window::Field field) const;

    std::unique_ptr<Ui::YearWindow> ui_;
    YearWords words_;                 // in the person's language, chosen at the start
    Announcer* announcer_ = nullptr;  // tells a screen reader each result once
    std::array<FieldWidgets, 8> fields_{};
    bool results_current_ = false;
    bool compute_when_typed_ = false;  // Enter ended a month cell's typing
    // Each common figure confirmed when asked about, as it was typed.
    std::array<QString, year_window::kMonthFields> confirmed_;
    QString first_words_;      // the summary before any results: what to do
    QString answered_inputs_;  // InputsInWords() when the results were computed
    QString answered_on_;      // and the day, YYYY-MM-DD
};
