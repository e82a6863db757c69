#pragma once
// The special additional deductions' chooser: the law's items of a tax year
// (law/special_deductions.h), each as a control made from its data (a count
// for an item per child, a check box for one per person, a list for a group
// of items that exclude each other, halves and agreed shares where the item
// allows them), and the monthly sum the law gives for the choice. The sum
// goes into the window's field only when the person accepts it.

#include <QDialog>
#include <optional>
#include <vector>

#include "law/money.h"
#include "law/special_deductions.h"
#include "year_window/year_words.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

class DeductionDialog : public QDialog {
    Q_OBJECT

public:
    DeductionDialog(int year, YearWords words, QWidget* parent = nullptr);

    // The monthly sum of the choice, while the law allows it.
    std::optional<law::Fen> Monthly() const { return monthly_; }

private:
    struct ItemControls {
        QSpinBox* count = nullptr;   // per child
        QCheckBox* taken = nullptr;  // per person, outside a group
        QComboBox* group = nullptr;  // the item's group's list
        QCheckBox* half = nullptr;   // per person
        QSpinBox* halves = nullptr;  // per child: how many of them at half
        QLineEdit* share = nullptr;
    };

    void Update();

    int year_;
    YearWords words_;
    std::vector<ItemControls> controls_;  // one an item, in the law's order
    QFormLayout* form_ = nullptr;
    QLabel* sum_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    std::optional<law::Fen> monthly_;
};
