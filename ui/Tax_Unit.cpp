#include "ui/Tax_Unit.h"

#include "calc/number_text.h"
#include "calc/tax.h"
#include "messages/failure_messages.h"

TForm1::TForm1(QWidget* Owner, const QString& description) : TForm(Owner) {
    LoadDescription(description);
    GroupBox1 = FindControl<forms::TGroupBox>("GroupBox1");
    Edit1 = FindControl<forms::TEdit>("Edit1");
    Edit2 = FindControl<forms::TEdit>("Edit2");
    Edit3 = FindControl<forms::TEdit>("Edit3");
    Button1 = FindControl<forms::TButton>("Button1");
    Button2 = FindControl<forms::TButton>("Button2");
    Image1 = FindControl<forms::TImage>("Image1");
    Label1 = FindControl<forms::TLabel>("Label1");
    Label2 = FindControl<forms::TLabel>("Label2");
    Label3 = FindControl<forms::TLabel>("Label3");
    Label4 = FindControl<forms::TLabel>("Label4");
}

void TForm1::Button1Click() {
    // Both texts are read before anything is written: on a failure the
    // exception leaves here and Edit3 keeps its text.
    const std::string salary = Edit1->text().toStdString();
    const std::string base = Edit2->text().toStdString();
    const calc::TaxOutcome outcome = calc::WorkOutTax(salary, base, number_format_);
    if (outcome.failure) messages::RaiseFailure(outcome.failure);
    Edit3->setText(QString::fromStdString(calc::WriteGeneralNumber(outcome.working.tax, number_format_)));
}

void TForm1::SetNumberFormat(calc::NumberFormat format) { number_format_ = format; }

void TForm1::Button2Click() { close(); }

void TForm1::Edit1Click() { Edit1->setText(QString()); }
