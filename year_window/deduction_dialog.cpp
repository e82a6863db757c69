#include "year_window/deduction_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <map>
#include <string_view>

#include "answers/law_messages.h"
#include "year_window/year_sheet.h"

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
QString Yuan(law::Fen fen) { return QString::fromStdString(law::WriteYuan(fen)); }

}  // namespace

DeductionDialog::DeductionDialog(int year, YearWords words, QWidget* parent)
    : QDialog(parent), year_(year), words_(words) {
    setWindowTitle(words_.Say("chooserTitle", {{"year", QString::number(year)}}));
    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    QFormLayout* form = form_;
    layout->addLayout(form);

    const law::Date first_day{year, 1, 1};
    const auto items = law::SpecialDeductions();
    const auto groups = law::DeductionGroups();
    controls_.resize(items.size());
    std::map<std::string_view, QComboBox*> group_lists;
    // What an item is worth in the year, or that it is not yet law.
    auto worth = [&](const law::SpecialDeduction& item) {
        const std::optional<law::Fen> monthly = law::MonthlyDeduction(item, first_day);
        return monthly ? words_.Say("monthlyAmount", {{"amount", Yuan(*monthly)}})
                       : words_.Say("noneInYear", {{"year", QString::number(year)}});
    };
    const auto label_of = [&](const auto& entry) {
        return Text(words_.English() ? entry.label_english : entry.label);
    };

    for (std::size_t i = 0; i < items.size(); ++i) {
        const law::SpecialDeduction& item = items[i];
        const bool in_force = law::MonthlyDeduction(item, first_day).has_value();
        ItemControls& own = controls_[i];
        if (!item.group.empty()) {
            QComboBox*& list = group_lists[item.group];
            if (list == nullptr) {
                list = new QComboBox(this);
                list->addItem(words_.Say("noItem"), QString());
                QString label;
                for (const law::DeductionGroup& group : groups)
                    if (group.id == item.group) label = label_of(group);
                list->setAccessibleName(label);
                form->addRow(label, list);
            }
            list->addItem(words_.Say("itemWorth", {{"label", label_of(item)}, {"worth", worth(item)}}),
                          Text(item.id));
            own.group = list;
        } else if (item.per_child) {
            own.count = new QSpinBox(this);
            own.count->setRange(0, law::kMaxChildren);
            own.count->setEnabled(in_force);
            const QString label =
                words_.Say("childCount", {{"label", label_of(item)}, {"worth", worth(item)}});
            own.count->setAccessibleName(label_of(item));
            form->addRow(label, own.count);
        } else {
            own.taken = new QCheckBox(
                words_.Say("itemWorth", {{"label", label_of(item)}, {"worth", worth(item)}}), this);
            own.taken->setEnabled(in_force);
            form->addRow(own.taken);
        }
    }
    // Halves and shares, after the items they belong to.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const law::SpecialDeduction& item = items[i];
        ItemControls& own = controls_[i];
        if (item.half_share && item.per_child) {
            // Each child whole or half on its own: of the children, how
            // many the parents share.
            own.halves = new QSpinBox(this);
            own.halves->setRange(0, 0);
            const QString label = words_.Say("childHalves", {{"label", label_of(item)}});
            own.halves->setAccessibleName(label);
            form->addRow(label, own.halves);
        } else if (item.half_share) {
            own.half = new QCheckBox(words_.Say("spousesHalf", {{"label", label_of(item)}}), this);
            form->addRow(own.half);
        }
        if (item.agreed_share) {
            own.share = new QLineEdit(this);
            own.share->setPlaceholderText(words_.Say("shareEmpty"));
            const QString label = words_.Say("shareLabel", {{"label", label_of(item)}});
            own.share->setAccessibleName(label);
            form->addRow(label, own.share);
        }
    }

    sum_ = new QLabel(this);
    sum_->setWordWrap(true);
    sum_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(sum_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(words_.Say("fillIn"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(words_.Say("cancel"));
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (const ItemControls& own : controls_) {
        if (own.count) connect(own.count, &QSpinBox::valueChanged, this, &DeductionDialog::Update);
        if (own.taken) connect(own.taken, &QCheckBox::toggled, this, &DeductionDialog::Update);
        if (own.group) connect(own.group, &QComboBox::currentIndexChanged, this, &DeductionDialog::Update);
        if (own.half) connect(own.half, &QCheckBox::toggled, this, &DeductionDialog::Update);
        if (own.halves) connect(own.halves, &QSpinBox::valueChanged, this, &DeductionDialog::Update);
        if (own.share) connect(own.share, &QLineEdit::textChanged, this, &DeductionDialog::Update);
    }
    Update();
}

void DeductionDialog::Update() {
    const auto items = law::SpecialDeductions();
    std::vector<law::ItemChoice> choices(items.size());
    QString problem;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemControls& own = controls_[i];
        law::ItemChoice& choice = choices[i];
        if (own.count) choice.count = own.count->value();
        if (own.taken) choice.count = own.taken->isChecked() ? 1 : 0;
        if (own.group) choice.count = own.group->currentData().toString() == Text(items[i].id) ? 1 : 0;
        if (own.half) {
            // A half belongs to the item it names; in a group, only to the one chosen.
            const bool applies = own.group == nullptr || choice.count > 0;
            form_->setRowVisible(own.half, applies);
            choice.halves = applies && own.half->isChecked() ? 1 : 0;
        }
        if (own.halves) {
            // No more halves than children: the box follows the count.
            const QSignalBlocker quiet(own.halves);
            own.halves->setMaximum(choice.count);
            choice.halves = own.halves->value();
        }
        if (own.share) {
            form_->setRowVisible(own.share, choice.count > 0);
            const QString text = own.share->text().trimmed();
            if (choice.count > 0 && !text.isEmpty()) {
                const law::AmountRead read = year_window::ReadFieldAmount(text.toStdString());
                if (read.problem != law::AmountProblem::kNone)
                    problem = Text(
                        answers::AmountProblemMessage(read.problem, text.toStdString(), words_.ForAnswers()));
                else
                    choice.share = read.fen;
            }
        }
    }
    const law::DeductionSum sum = law::MonthlySpecialDeductions(choices, law::Date{year_, 1, 1});
    if (problem.isEmpty() && sum.problem != law::ChoiceProblem::kNone)
        problem = QString::fromStdString(answers::ChoiceProblemMessage(sum, words_.ForAnswers()));
    monthly_ = problem.isEmpty() ? std::optional<law::Fen>(sum.monthly) : std::nullopt;
    sum_->setText(problem.isEmpty() ? words_.Say("monthlySum", {{"amount", Yuan(sum.monthly)}}) : problem);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(monthly_.has_value());
}
