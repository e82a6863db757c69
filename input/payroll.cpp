#include "input/payroll.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "input/encoding.h"
#include "input/values.h"

namespace input {
namespace {

constexpr std::size_t kAmounts = 4;  // SALARY SPECIAL ADDITIONAL OTHER

// The cell of a column a short row does not reach: empty.
const Cell kNoCell{};

// A column's name as compared: ASCII letters in lower case, without
// blanks, '_' and '-', and without a unit in brackets at its end
// ("工资（元）", "Salary (CNY)").
std::string NameKey(std::string_view text) {
    for (const std::string_view open : {std::string_view("（"), std::string_view("(")}) {
        const std::size_t at = text.rfind(open);
        if (at != std::string_view::npos && at > 0 && (text.ends_with(")") || text.ends_with("）")))
            text = text.substr(0, at);
    }
    std::string key;
    for (const char c : text) {
        if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

}  // namespace

std::optional<Column> KnownColumn(std::string_view name) {
    struct Name {
        std::string_view text;
        Column column;
    };
    static const Name kNames[] = {
        {"工号", Column::kKey},
        {"员工编号", Column::kKey},
        {"编号", Column::kKey},
        {"id", Column::kKey},
        {"employeeid", Column::kKey},
        {"key", Column::kKey},
        {"姓名", Column::kName},
        {"员工", Column::kName},
        {"员工姓名", Column::kName},
        {"name", Column::kName},
        {"employee", Column::kName},
        {"月份", Column::kMonth},
        {"所属期", Column::kMonth},
        {"税款所属期", Column::kMonth},
        {"所属月份", Column::kMonth},
        {"工资月份", Column::kMonth},
        {"month", Column::kMonth},
        {"period", Column::kMonth},
        {"工资", Column::kSalary},
        {"本期收入", Column::kSalary},
        {"收入", Column::kSalary},
        {"收入额", Column::kSalary},
        {"月薪", Column::kSalary},
        {"应发工资", Column::kSalary},
        {"工资薪金", Column::kSalary},
        {"salary", Column::kSalary},
        {"wages", Column::kSalary},
        {"income", Column::kSalary},
        {"社保公积金", Column::kSpecial},
        {"专项扣除", Column::kSpecial},
        {"本期专项扣除", Column::kSpecial},
        {"special", Column::kSpecial},
        {"socialinsurance", Column::kSpecial},
        {"基本养老保险费", Column::kSpecialPart},
        {"基本医疗保险费", Column::kSpecialPart},
        {"失业保险费", Column::kSpecialPart},
        {"住房公积金", Column::kSpecialPart},
        {"专项附加扣除", Column::kAdditional},
        {"本期专项附加扣除", Column::kAdditional},
        {"additional", Column::kAdditional},
        {"子女教育", Column::kAdditionalItem},
        {"继续教育", Column::kAdditionalItem},
        {"住房贷款利息", Column::kAdditionalItem},
        {"住房租金", Column::kAdditionalItem},
        {"赡养老人", Column::kAdditionalItem},
        {"3岁以下婴幼儿照护", Column::kAdditionalItem},
        {"其他扣除", Column::kOther},
        {"本期其他扣除", Column::kOther},
        {"other", Column::kOther},
        {"入职月份", Column::kHired},
        {"入职日期", Column::kHired},
        {"任职受雇从业日期", Column::kHired},
        {"hired", Column::kHired},
        {"低收入", Column::kLowEarner},
        {"低收入者", Column::kLowEarner},
        {"lowearner", Column::kLowEarner},
        {"从1月起算", Column::kFromJanuary},
        {"自1月起算", Column::kFromJanuary},
        {"fromjanuary", Column::kFromJanuary},
        {"非居民", Column::kNonResident},
        {"非居民个人", Column::kNonResident},
        {"nonresident", Column::kNonResident},
        {"累计收入", Column::kCarriedIncome},
        {"累计收入额", Column::kCarriedIncome},
        {"累计减除费用", Column::kCarriedBasic},
        {"累计专项扣除", Column::kCarriedSpecial},
        {"累计专项附加扣除", Column::kCarriedAdditional},
        {"累计其他扣除", Column::kCarriedOther},
        {"累计已预扣预缴税额", Column::kCarriedWithheld},
        {"累计已预缴税额", Column::kCarriedWithheld},
        {"累计已扣缴税额", Column::kCarriedWithheld},
    };
    const std::string key = NameKey(name);
    for (const Name& known : kNames) {
        if (known.text == key) return known.column;
    }
    return std::nullopt;
}

namespace {

// A yes or a no, or none for an empty cell; a text that is neither: false
// returned.
bool ReadFlag(std::string_view text, std::optional<bool>& out) {
    if (text.empty()) return true;
    const std::string key = NameKey(text);
    for (const std::string_view yes : {"是", "yes", "y", "true", "1"}) {
        if (key == yes) {
            out = true;
            return true;
        }
    }
    for (const std::string_view no : {"否", "no", "n", "false", "0"}) {
        if (key == no) {
            out = false;
            return true;
        }
    }
    return false;
}

law::LineReport Problem(law::LineProblem problem, law::YearField field = law::YearField::kMonth,
                        std::string_view text = {}) {
    law::LineReport report;
    report.problem = problem;
    report.field = field;
    report.text = text;
    return report;
}

// A cell of a comma-separated line that holds a blank and cannot be read:
// most often a number written with a comma among blank-separated cells
// ("2019-01 30,000 4500"), whose columns would be shifted.
bool BlankInCell(const Cell& cell) noexcept {
    return !cell.grouping && cell.text.find_first_of(" \t") != std::string_view::npos;
}

// An amount's cell into fen, adding it (the parts of a sum); its problem in
// report.
bool AddAmount(const Cell& cell, law::YearField field, law::Fen& out, law::LineReport& report) {
    // An empty cell is a cell left empty: zero, but the salary must be
    // given.
    if (cell.text.empty() && field != law::YearField::kSalary) return true;
    const law::AmountRead amount = ReadCellAmount(cell);
    if (amount.problem != law::AmountProblem::kNone) {
        if (BlankInCell(cell)) {
            report = Problem(law::LineProblem::kBlankInCell, field, cell.text);
            return false;
        }
        report = Problem(law::LineProblem::kBadAmount, field, cell.text);
        report.amount_problem = amount.problem;
        return false;
    }
    out += amount.fen;
    return true;
}

// A cell whose words matter, in UTF-8: a cell of a GBK file read through
// its encoding, others as they are.
Cell InUtf8(const Cell& cell, std::string& storage) {
    if (IsUtf8(cell.text)) return cell;
    const auto text = Gb18030ToUtf8(cell.text);
    if (!text) return cell;
    storage = *text;
    Cell copy = cell;
    copy.text = storage;
    return copy;
}

std::optional<law::Date> MonthOf(const Cell& cell) {
    if (IsUtf8(cell.text)) return ReadCellMonth(cell);  // as most are: no copy
    std::string storage;
    return ReadCellMonth(InUtf8(cell, storage));
}

// The month of a row's month cell into month; false for none.
bool RowMonth(const Cell& cell, law::Date& month) {
    if (cell.kind == CellKind::kText && PlainMonth(cell.text, month)) return true;
    const auto read = MonthOf(cell);
    if (read) month = *read;
    return read.has_value();
}

std::optional<Column> ColumnOf(const Cell& cell) {
    std::string storage;
    return KnownColumn(InUtf8(cell, storage).text);
}

// A figure of the year carried in; the row carries the year once any of
// them is given.
bool AddCarried(Column column, const Cell& cell, PayrollRow& row, law::LineReport& report) {
    if (cell.text.empty()) return true;
    law::CarriedYear& carried = row.line.carried ? *row.line.carried : row.line.carried.emplace();
    law::Fen* const figure = column == Column::kCarriedIncome       ? &carried.income
                             : column == Column::kCarriedBasic      ? &carried.basic
                             : column == Column::kCarriedSpecial    ? &carried.special
                             : column == Column::kCarriedAdditional ? &carried.additional
                             : column == Column::kCarriedOther      ? &carried.other
                                                                    : &carried.withheld;
    return AddAmount(cell, law::YearField::kCarried, *figure, report);
}

// A yes-or-no cell of an employee's own setting into flag; its problem in
// report.
bool ReadFlagCell(const Cell& cell, law::YearField field, std::optional<bool>& flag,
                  law::LineReport& report) {
    std::string storage;
    if (ReadFlag(InUtf8(cell, storage).text, flag)) return true;
    report = Problem(law::LineProblem::kBadFlag, field, cell.text);
    return false;
}

// A row emptied for the next line member by member: a whole new row is
// zeroed through memory, more slowly than a payroll reads a line.
void Clear(PayrollRow& row) noexcept {
    row.line.key.clear();
    row.line.month = {};
    row.line.wages = {};
    row.line.carried.reset();
    row.settings = {};
}

bool StartsComment(const std::vector<Cell>& cells) noexcept {
    return !cells.empty() && !cells.front().quoted && cells.front().text.starts_with('#');
}

}  // namespace

void PayrollReader::Ignore(const std::string& name) {
    if (std::find(ignored_.begin(), ignored_.end(), name) == ignored_.end()) ignored_.push_back(name);
}

const Cell* PayrollReader::CellOf(const std::vector<Cell>& cells, Column column) const noexcept {
    const auto at = std::find(columns_.begin(), columns_.end(), column);
    if (at == columns_.end()) return nullptr;
    const auto index = static_cast<std::size_t>(at - columns_.begin());
    return index < cells.size() ? &cells[index] : &kNoCell;
}

std::string PayrollReader::KeyOf(const std::vector<Cell>& cells) const {
    if (columns_.empty()) return cells.empty() ? std::string() : Unquoted(cells.front());
    const Cell* key = CellOf(cells, Column::kKey);
    if (key == nullptr) key = CellOf(cells, Column::kName);
    return key == nullptr ? std::string() : Unquoted(*key);
}

bool PayrollReader::Header(const std::vector<Cell>& cells, law::LineReport& report) {
    // A header names at least one column and holds no month.
    bool known = false;
    for (const Cell& cell : cells) {
        if (MonthOf(cell)) return false;
        if (ColumnOf(cell)) known = true;
    }
    if (!known) return false;
    columns_.clear();
    unknown_.clear();
    chinese_ = false;
    std::vector<std::string> passed_over;
    for (const Cell& cell : cells) {
        const auto column = ColumnOf(cell);
        columns_.push_back(column.value_or(Column::kIgnored));
        // The header's language is its salary's name's.
        if (column == Column::kSalary)
            chinese_ =
                std::any_of(cell.text.begin(), cell.text.end(), [](char c) { return (c & 0x80) != 0; });
        if (!column && !cell.text.empty()) {
            std::string storage;
            passed_over.push_back(Unquoted(InUtf8(cell, storage)));
            if (!unknown_.empty()) unknown_ += ", ";
            unknown_ += passed_over.back();
        }
    }
    const auto has = [&](Column c) {
        return std::find(columns_.begin(), columns_.end(), c) != columns_.end();
    };
    // A sum given beside its parts counts alone.
    for (const auto& [sum, part] : {std::pair{Column::kSpecial, Column::kSpecialPart},
                                    std::pair{Column::kAdditional, Column::kAdditionalItem}}) {
        if (!has(sum)) continue;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i] != part) continue;
            columns_[i] = Column::kIgnored;
            std::string storage;
            passed_over.push_back(Unquoted(InUtf8(cells[i], storage)));
        }
    }
    const std::string_view unknown = unknown_.empty() ? std::string_view("-") : std::string_view(unknown_);
    if (with_key_ && !has(Column::kKey) && !has(Column::kName)) {
        report = Problem(law::LineProblem::kMissingColumn, law::YearField::kKey, unknown);
    } else if (!has(Column::kMonth)) {
        report = Problem(law::LineProblem::kMissingColumn, law::YearField::kMonth, unknown);
    } else if (!has(Column::kSalary)) {
        report = Problem(law::LineProblem::kMissingColumn, law::YearField::kSalary, unknown);
    } else if (!with_key_ && (has(Column::kKey) || has(Column::kName))) {
        const auto at = std::find_if(columns_.begin(), columns_.end(),
                                     [](Column c) { return c == Column::kKey || c == Column::kName; });
        report = Problem(law::LineProblem::kKeyColumnWithoutEmployees, law::YearField::kKey,
                         cells[static_cast<std::size_t>(at - columns_.begin())].text);
    }
    if (!report) {
        for (const std::string& name : passed_over) Ignore(name);
    }
    return true;
}

PayrollReader::Read PayrollReader::Row(const std::vector<Cell>& cells, PayrollRow& row,
                                       law::LineReport& report) {
    // Copied from a constant rather than built anew on the stack, which is
    // stored in parts and read back whole (a stall on every row).
    static constexpr law::LineReport kNoProblem{};
    report = kNoProblem;
    if (IsEmptyRow(cells)) return Read::kSkipped;
    const auto header = [&] {
        if (!report) return Read::kHeader;
        columns_.clear();
        return Read::kProblem;
    };
    if (first_) {
        first_ = false;
        if (Header(cells, report)) return header();
    }
    const Read read = columns_.empty() ? Positional(cells, row, report) : ByHeader(cells, row, report);
    if (read != Read::kProblem) return read;
    // A row that cannot be read as a month's may be another header: files
    // joined with `cat`, each export with its own.
    law::LineReport header_report;
    if (Header(cells, header_report)) {
        report = header_report;
        return header();
    }
    return read;
}

PayrollReader::Read PayrollReader::Positional(const std::vector<Cell>& cells, PayrollRow& row,
                                              law::LineReport& report) const {
    const std::size_t first = with_key_ ? 1 : 0;
    // A comment, unless a key beginning with '#' stands before a month.
    if (StartsComment(cells) && !(with_key_ && cells.size() > 1 && MonthOf(cells[1]))) {
        return Read::kSkipped;
    }
    if (cells.size() < first + 2) {
        report = Problem(law::LineProblem::kTooFewFields);
        return Read::kProblem;
    }
    if (cells.size() > first + 1 + kAmounts) {
        report = Problem(law::LineProblem::kTooManyFields);
        return Read::kProblem;
    }
    Clear(row);
    if (with_key_) {
        if (cells[0].quoted) {
            row.line.key = Unquoted(cells[0]);
        } else {
            row.line.key.assign(cells[0].text);
        }
        if (row.line.key.empty()) {
            report = Problem(law::LineProblem::kEmptyKey, law::YearField::kKey);
            return Read::kProblem;
        }
    }
    if (!RowMonth(cells[first], row.line.month)) {
        report =
            Problem(BlankInCell(cells[first]) ? law::LineProblem::kBlankInCell : law::LineProblem::kBadMonth,
                    law::YearField::kMonth, cells[first].text);
        return Read::kProblem;
    }
    law::MonthWages& w = row.line.wages;
    law::Fen* const amounts[kAmounts] = {&w.salary, &w.special, &w.additional, &w.other};
    constexpr law::YearField kFields[kAmounts] = {law::YearField::kSalary, law::YearField::kSpecial,
                                                  law::YearField::kAdditional, law::YearField::kOther};
    for (std::size_t i = 0; first + 1 + i < cells.size(); ++i) {
        if (!AddAmount(cells[first + 1 + i], kFields[i], *amounts[i], report)) return Read::kProblem;
    }
    return Read::kRow;
}

PayrollReader::Read PayrollReader::ByHeader(const std::vector<Cell>& cells, PayrollRow& row,
                                            law::LineReport& report) const {
    const Cell& month_cell = *CellOf(cells, Column::kMonth);
    law::Date month;
    const bool has_month = RowMonth(month_cell, month);
    if (StartsComment(cells) && !has_month) return Read::kSkipped;
    Clear(row);
    if (with_key_) {
        row.line.key = KeyOf(cells);
        if (row.line.key.empty()) {
            report = Problem(law::LineProblem::kEmptyKey, law::YearField::kKey);
            return Read::kProblem;
        }
    }
    if (!has_month) {
        report =
            Problem(BlankInCell(month_cell) ? law::LineProblem::kBlankInCell : law::LineProblem::kBadMonth,
                    law::YearField::kMonth, month_cell.text);
        return Read::kProblem;
    }
    row.line.month = month;
    law::MonthWages& w = row.line.wages;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const Cell& cell = i < cells.size() ? cells[i] : kNoCell;
        bool ok = true;
        switch (columns_[i]) {
            case Column::kSalary:
                ok = AddAmount(cell, law::YearField::kSalary, w.salary, report);
                break;
            case Column::kSpecial:
            case Column::kSpecialPart:
                ok = AddAmount(cell, law::YearField::kSpecial, w.special, report);
                break;
            case Column::kAdditional:
            case Column::kAdditionalItem:
                ok = AddAmount(cell, law::YearField::kAdditional, w.additional, report);
                break;
            case Column::kOther:
                ok = AddAmount(cell, law::YearField::kOther, w.other, report);
                break;
            case Column::kHired:
                if (cell.text.empty()) break;
                row.settings.hired = MonthOf(cell);
                if (!row.settings.hired) {
                    report = Problem(law::LineProblem::kBadHired, law::YearField::kHired, cell.text);
                    ok = false;
                }
                break;
            case Column::kLowEarner:
                ok = ReadFlagCell(cell, law::YearField::kLowEarner, row.settings.low_earner, report);
                break;
            case Column::kFromJanuary:
                ok = ReadFlagCell(cell, law::YearField::kFromJanuary, row.settings.from_january, report);
                break;
            case Column::kNonResident:
                ok = ReadFlagCell(cell, law::YearField::kNonResident, row.settings.non_resident, report);
                break;
            case Column::kCarriedIncome:
            case Column::kCarriedBasic:
            case Column::kCarriedSpecial:
            case Column::kCarriedAdditional:
            case Column::kCarriedOther:
            case Column::kCarriedWithheld:
                ok = AddCarried(columns_[i], cell, row, report);
                break;
            case Column::kIgnored:
            case Column::kKey:
            case Column::kName:
            case Column::kMonth:
                break;
        }
        if (!ok) return Read::kProblem;
    }
    return Read::kRow;
}

}  // namespace input
