#pragma once
// The calculator's main window: two input fields (salary and base), a result
// field, a calculate and an exit button. Everything about its look and its
// event bindings is in Tax_Unit.ui; the code here is the three handlers.

#include "calc/number_format.h"
#include "forms/controls.h"
#include "forms/form.h"

// The window description the form is built from.
inline constexpr const char* kTaxUnitDescription = ":/ui/Tax_Unit.ui";

class TForm1 : public forms::TForm {
    Q_OBJECT

public:
    // Builds the window from its description (the program's own unless a
    // test names another); throws if it cannot be read.
    explicit TForm1(QWidget* Owner = nullptr,
                    const QString& description = QString::fromLatin1(kTaxUnitDescription));

    forms::TGroupBox* GroupBox1;
    forms::TEdit* Edit1;
    forms::TEdit* Edit2;
    forms::TEdit* Edit3;
    forms::TButton* Button1;
    forms::TButton* Button2;
    forms::TImage* Image1;
    forms::TLabel* Label1;
    forms::TLabel* Label2;
    forms::TLabel* Label3;
    forms::TLabel* Label4;

    // How the salary and base are read and the tax is written: the user's
    // decimal separator, given by the application (the point until then).
    void SetNumberFormat(calc::NumberFormat format);

public slots:
    // Calculates the tax of Edit1's salary less Edit2's base into Edit3. A
    // failure leaves every field as it was and escapes to the application.
    void Button1Click();
    // Closes the window as its close box does.
    void Button2Click();
    // Empties Edit1 on every click into it.
    void Edit1Click();

private:
    calc::NumberFormat number_format_;
};
