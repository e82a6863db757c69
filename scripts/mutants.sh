#!/usr/bin/env bash
# Plants one-line faults in the calculation core, the schedule reader,
# today's law and the payroll files' reading, one at a time, and says for
# each whether the tests catch it. A fault the tests miss is a hole in them.
#
#   scripts/mutants.sh           every fault in the table below
#   scripts/mutants.sh rate      only the faults whose name matches "rate"
#   scripts/mutants.sh 'pay|net' only those matching either (a bash regex)
#
# Works on a copy of the tree (the checkout is never touched), builds it
# without the window, and runs the core's and the tool's tests and the
# independent reference check for each fault. Takes a few minutes. Exits 1
# when any fault is missed.
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-}

# name | file | exact text (found once) | replacement (no '|' in any of them)
read -r -d '' table <<'TABLE' || true
rate 0.05 as a double     | calc/schedule_rates.inc | kRate5Percent = ExtendedFromBits(false, 16378, 0xCCCCCCCCCCCCCCCD) | kRate5Percent = Extended(0.05)
rate 0.1 as a double      | calc/schedule_rates.inc | kRate10Percent = ExtendedFromBits(false, 16379, 0xCCCCCCCCCCCCCCCD) | kRate10Percent = Extended(0.1)
rate 0.15 as a double     | calc/schedule_rates.inc | kRate15Percent = ExtendedFromBits(false, 16380, 0x999999999999999A) | kRate15Percent = Extended(0.15)
rate 0.2 as a double      | calc/schedule_rates.inc | kRate20Percent = ExtendedFromBits(false, 16380, 0xCCCCCCCCCCCCCCCD) | kRate20Percent = Extended(0.2)
rate 0.3 as a double      | calc/schedule_rates.inc | kRate30Percent = ExtendedFromBits(false, 16381, 0x999999999999999A) | kRate30Percent = Extended(0.3)
rate 0.35 as a double     | calc/schedule_rates.inc | kRate35Percent = ExtendedFromBits(false, 16381, 0xB333333333333333) | kRate35Percent = Extended(0.35)
rate 0.4 as a double      | calc/schedule_rates.inc | kRate40Percent = ExtendedFromBits(false, 16381, 0xCCCCCCCCCCCCCCCD) | kRate40Percent = Extended(0.4)
rate 0.45 as a double     | calc/schedule_rates.inc | kRate45Percent = ExtendedFromBits(false, 16381, 0xE666666666666666) | kRate45Percent = Extended(0.45)
rate 0.3 one ulp low      | calc/schedule_rates.inc | 0x999999999999999A);  // 0.30 | 0x9999999999999999);  // 0.30
limit 5000 off by one     | calc/tax.h | {5000, | {5001,
limit 80000 off by one    | calc/tax.h | {80000, | {79999,
base amount 8625 wrong    | calc/tax.h | ExtendedFromWholeNumber(8625)} | ExtendedFromWholeNumber(8626)}
limit to upper bracket    | calc/tax.cpp | taxable > brackets_[i].upper_limit | taxable >= brackets_[i].upper_limit
T - lower in double       | calc/tax.cpp | const Extended above_lower = | const double above_lower =
times rate in double      | calc/tax.cpp | const Extended at_rate = | const double at_rate =
bracket 1 in double       | calc/tax.cpp | return static_cast<double>(b.rate * t); | return static_cast<double>(static_cast<double>(b.rate) * taxable);
salary narrowed to float | calc/tax.cpp | inputs.salary = static_cast<double>(*salary_read); | inputs.salary = static_cast<float>(*salary_read);
taxable in double         | calc/tax.cpp | w.taxable = static_cast<double>(Extended(salary) - Extended(base)); | w.taxable = salary - base;
no salary overflow        | calc/tax.cpp | if (std::isinf(inputs.salary)) { | if (false) {
effective rate in double  | calc/tax.cpp | static_cast<double>(share * kHundred) | static_cast<double>(share) * 100.0
effective rate unguarded  | calc/tax.cpp | if (std::isinf(percent)) return std::nullopt; | (void)0;
estimate correction gone  | calc/write_general.cpp | if (figure < kFigureFloor) { | if (false) {
one-stage rounding        | calc/write_general.cpp | digits18 % kDroppedDigitsScale >= kDroppedDigitsScale / 2 | digits18 % kDroppedDigitsScale > kDroppedDigitsScale / 2
figure truncated          | calc/extended.h | __builtin_rintl(x) | __builtin_truncl(x)
fixed form from 1E-4      | calc/write_general.cpp | kMinFixedExponent = -3 | kMinFixedExponent = -4
fixed form to 1E16        | calc/write_general.cpp | kMaxFixedExponent = kShownDigits; | kMaxFixedExponent = kShownDigits + 1;
carry out of d1 ignored   | calc/write_general.cpp | if (digits == kShownLimit) { | if (false) {
non-finite not caught     | calc/write_general.cpp | if (std::isinf(value)) return | if (false) return
cents divided in double   | calc/gross.cpp | const Extended salary = magnitude / kHundred; | const Extended salary = static_cast<double>(magnitude) / 100.0;
cents text drops a digit  | calc/gross.cpp | if (fraction % 10 != 0) text += | if (fraction % 10 > 1) text +=
exponent limit 500 in     | calc/number_text_detail.h | exponent < limit | exponent <= limit
digits past 19 in double  | calc/read_real.cpp | rounded_ = rounded_ * kTen + Extended(digit); | rounded_ = Extended(static_cast<double>(rounded_ * kTen + Extended(digit)));
exact digits past 2^64    | calc/read_real.cpp | kExactLimit = (UINT64_MAX - 9) / 10; | kExactLimit = UINT64_MAX / 10;
extended overflow passes  | calc/read_real.cpp | if (IsInfinite(value)) return std::nullopt; | (void)0;
division by reciprocal    | calc/scale_power_of_ten.cpp | value * factor : value / factor | value * factor : value * (kOne / factor)
no underflow shortcut     | calc/scale_power_of_ten.cpp | if (n <= kScaleUnderflowExponent) return Extended{}; | (void)0;
hex nine digits           | calc/read_integer.cpp | value > kMaxHexBeforeDigit | value > kMaxHexBeforeDigit * 16
decimal one past INT_MAX  | calc/read_integer.cpp | *magnitude > kMaxDecimalMagnitude - 1 | *magnitude > kMaxDecimalMagnitude
multi-byte separator used | user_locale/decimal_separator.cpp | std::strlen(point) == 1 | std::strlen(point) >= 1
reader ignores the format | calc/read_real.cpp | const char separator = format.decimal_separator; | const char separator = '.';
writer ignores the format | calc/write_general.cpp | const char separator = format.decimal_separator; | const char separator = '.';
after-tax pay in binary   | calc/tax.cpp | return AfterTaxPay(ShownFigure(w.salary), ShownFigure(w.tax)); | return ShownFigure(static_cast<double>(Extended(w.salary) - Extended(w.tax)));
pay sign lost             | calc/exact_decimal.cpp | magnitude = y - x;\n            negative = !negative; | magnitude = y - x;
pay rounded once          | calc/exact_decimal.cpp | const bool up = dropped > 5 | const bool up = false && dropped > 5
net read to 16 digits     | calc/exact_decimal.cpp | const int c = a.compare(b); | const int c = a.compare(b.substr(0, 16));
net reached from above    | calc/gross.cpp | net) >= 0; | net) > 0;
exact net drops the point | calc/exact_decimal.cpp | --point;  // a zero right after | (void)point;  // a zero right after
schedule rate as a double | calc/custom_schedule.cpp | bracket.rate = *nearest_rate; | bracket.rate = Extended(static_cast<double>(*nearest_rate));
schedule rate truncated   | calc/custom_schedule.cpp | const int half = Compare(num, den); | const int half = -1;
base amounts not summed   | calc/custom_schedule.cpp | Plus(tax_at_lower, Times(width, rate)); | Times(width, rate);
continuity not checked    | calc/custom_schedule.cpp | if (!SameShownFigure( | if (false && !SameShownFigure(
equal limits allowed      | calc/custom_schedule.cpp | !(bracket.upper_limit > *lower) | bracket.upper_limit < *lower
rate above 100 allowed    | calc/custom_schedule.cpp | rate.Denominator()) > 0) { | rate.Denominator()) > 1) {
open bracket in the middle| calc/custom_schedule.cpp | } else if (!last) { | } else if (false) {
file lower limit unchecked| cli/schedule_file.cpp | if (!has_lower) return {}; | return {};
tiny rate packed anyway   | calc/custom_schedule.cpp | kMaxFiniteExponent) return std::nullopt; | kMaxFiniteExponent) (void)0;
base amount beyond double | calc/custom_schedule.cpp | !FitsDouble(*derived)) return | false) return
open tax beyond double    | calc/custom_schedule.cpp | if (!excess.numerator.negative && !excess.numerator.magnitude.IsZero()) | if (false)
long lines kept whole      | cli/io.cpp | if (length > room) skipping_ = true; | if (false) skipping_ = true;
year bracket by the month | law/withholding.cpp | BracketOf(*table_, m.cumulative_taxable); | BracketOf(*table_, wages.salary - own_deductions - table_->deduction);
negative month refunded   | law/withholding.cpp | m.withheld = due > 0 ? due : 0; | m.withheld = due;
fen rounded down          | law/money.h | const std::int64_t shifted = hundredths + 50; | const std::int64_t shifted = hundredths;
new starter from January  | law/withholding.cpp | first_counted_month_(count == DeductionCount::kFromFirstMonth ? first.month : 1) | first_counted_month_(1)
monthly table for a year  | law/year_lines.cpp | TableInForce(line.month, Method::kCumulative); | TableInForce(line.month, Method::kMonthly);
deduction half ignored    | law/special_deductions.cpp | monthly * (choice.count - choice.halves) + monthly * choice.halves / 2 | monthly * choice.count
rule by its last end      | law/date.h | if (rule.from <= date && date <= rule.to) return &rule; | if (date <= rule.to) return &rule;
bonus rate by the whole   | law/bonus.cpp | BracketOf(table, result.taxed, kMonthsInYear); | BracketOf(table, result.taxed);
choice with one month off | law/bonus.cpp | wages - annual->deduction * kMonthsInYear - deductions | wages - annual->deduction - deductions
bonus edge never warned   | law/bonus.cpp | if (edge_after_tax > bonus - choice.bonus.tax) { | if (edge_after_tax < bonus - choice.bonus.tax) {
bonus shortfall ignored   | law/bonus.cpp | result.rule->shortfall_first && salary | false && salary
quote inside not doubled  | input/cells.cpp | if (at + 1 < line.size() && line[at + 1] == '"') { | if (false) {
comma in quotes separates | input/cells.cpp | if (quoted) continue; | (void)quoted;
grouping outside quotes   | input/values.cpp | if (!cell.grouping && text.find(',') != std::string_view::npos) return {law::AmountProblem::kComma, 0}; | (void)0;
byte-order mark kept      | input/cells.cpp | line = WithoutByteOrderMark(line); | (void)0;
payroll restarts by line  | answers/year_run.cpp | if (slot.hash == hash && slot.employee->key == key) return slot.employee; | (void)slot;
file deduction ignored    | cli/taxcalc.cpp | if (!chosen.deduction.empty()) settings.default_base = chosen.deduction; | (void)0;
on a date by the window   | cli/taxcalc.cpp | if (!options.Has("--schedule")) return RunLawMonth(options, *on, *table); | (void)0;
on a date negative again  | law/monthly.cpp | m.taxable = salary > deduction ? salary - deduction : 0; | m.taxable = salary - deduction;
gross one fen too high    | law/monthly.cpp | std::clamp<Fen>(net, 0, kMaxAmount) | std::clamp<Fen>(net + 1, 0, kMaxAmount)
low earner one fen short  | law/withholding.cpp | table_->deduction * kMonthsInYear | table_->deduction * kMonthsInYear - 1
low earner before its day | law/year_lines.cpp | line.month < table->low_earner_since) { | false) {
fixed expense above 4000  | law/payments.cpp | if (payment <= result.rule->expense_threshold) { | if (payment <= result.rule->expense_threshold * 2) {
author's share forgotten  | law/payments.cpp | const int kind_percent = result.kind->counted_percent; | const int kind_percent = 100;
exempt under 400 only     | law/settlement.cpp | s.balance <= s.exemption->balance_at_most | s.balance < s.exemption->balance_at_most
donation cap on income    | law/settlement.cpp | w.donation_cap = cap_of(before_donation); | w.donation_cap = cap_of(w.income);
donation cap rounded up   | law/settlement.cpp | : taxable * s.donation_rule->percent / kHundredPercent; | : RoundHalfUpToFen(taxable * s.donation_rule->percent);
pension cap ignored       | law/settlement.cpp | std::min(in.pension, s.pension_cap->cap) | in.pension
bonus tax not prepaid      | law/settlement.cpp | if (withheld.problem == BonusProblem::kNone) input.withheld += withheld.tax; | (void)withheld;
equal ways not equal      | law/bonus.cpp | return *separately < combined ? Cheaper::kSeparately : Cheaper::kEqual; | return Cheaper::kSeparately;
tie taken as separately   | law/bonus.cpp | return *separately < combined ? Cheaper::kSeparately : Cheaper::kEqual; | return *separately <= combined ? Cheaper::kSeparately : Cheaper::kEqual;
residency not carried     | law/payments.cpp | result.residence = residence; | result.residence = Residence::kResident;
answer field misnamed     | answers/law_json.cpp | .Yuan("after_tax", p.payment - p.tax) | .Yuan("after-tax", p.payment - p.tax)
year answer misnamed      | engine/commands.cpp | answer.Raw("months", months + "]") | answer.Raw("month", months + "]")
request input unchecked   | engine/request.cpp | if (row == nullptr) return Fail(name, words::UnknownInput(name, command, inputs, language_)); | if (row == nullptr) continue;
fraction taken as amount  | engine/request.cpp | if (value.kind == JsonKind::kFraction) { | if (false) {
control byte in a string  | engine/json_reader.cpp | if (c < 0x20) return Fail(); | (void)0;
take-home a fen high      | law/withholding.cpp | Fen found = SmallestReaching( | Fen found = 1 + SmallestReaching(
take-home search floor    | law/withholding.cpp | std::clamp<Fen>(wanted + wages.special, 0 | std::clamp<Fen>(wanted + wages.special + 100, 0
bonus after tax whole     | law/bonus.cpp | choice.after_tax = bonus - (cheaper - choice.tax_on_wages); | choice.after_tax = bonus - cheaper;
halves as all halved      | law/special_deductions.cpp | monthly * (choice.count - choice.halves) + monthly * choice.halves / 2 | monthly * choice.count / (choice.halves > 0 ? 2 : 1)
ten-thousandths cut       | law/money.h | return (ten_thousandths + kTenThousand / 2) / kTenThousand; | return ten_thousandths / kTenThousand;
contribution no upper     | law/contributions.cpp | if (upper && base > *upper) base = *upper; | (void)upper;
contribution zero refused | law/contributions.cpp | if (rates[i] != 0 && (rates[i] < items[i].least | if ((rates[i] < items[i].least
settle payments as wages  | law/settlement.cpp | w.payments = income - in.wages; | w.payments = income;
own deductions lumped     | law/settlement.cpp | input.additional = totals.additional; | input.additional = 0;
retirement by the whole   | law/lump_sums.cpp | t.bracket = BracketOf(*t.table, t.taxable, years); | t.bracket = BracketOf(*t.table, t.taxable);
padded row refused        | input/cells.cpp | while (!cells.empty() && cells.back().text.empty() | while (false && cells.back().text.empty()
tabs merged again         | input/cells.cpp | SplitBy<IsSpace>(line, separator, quoted_line, cells, split); | SplitByBlanks(line, cells, split);
header's order ignored    | input/payroll.cpp | const Cell& cell = i < cells.size() ? cells[i] : kNoCell; | const auto at = static_cast<std::size_t>(columns_[i]); const Cell& cell = at < cells.size() ? cells[at] : kNoCell;
serial date a day off     | input/values.cpp | long z = serial - 25569 + 719468; | long z = serial - 25568 + 719468;
empty row an employee     | input/payroll.cpp | if (IsEmptyRow(cells)) return Read::kSkipped; | (void)0;
sum and parts both count  | input/payroll.cpp | columns_[i] = Column::kIgnored; | (void)i;
low earner hired in March | law/year_lines.cpp | ((line.month.month != 1 && !line.carried) | ((false && !line.carried)
GBK key escaped by bytes  | answers/year_run.cpp | input::IsUtf8(key) ? messages::Encoding::kUtf8 : messages::Encoding::kGb18030 | messages::Encoding::kUtf8
carried basic forgotten   | law/withholding.cpp | : carried_basic_ + table_->deduction | : table_->deduction
author's share rounded twice | law/payments.cpp | result.taxable = CountedIncome(*result.rule, *result.kind, payment); | result.taxable = PercentOf(payment - result.expenses, kind_percent);
donation on bonus forgot  | law/settlement.cpp | ? cap_of(*in.bonus) | ? 0
donation order fixed      | law/settlement.cpp | s.separately = bonus_first.tax < comprehensive_first.tax ? bonus_first : comprehensive_first; | s.separately = comprehensive_first;
index loses on growing    | answers/year_run.cpp | if (slot.employee != nullptr) Add(slot.employee, slot.hash); | (void)slot;
plain line's blank kept   | input/cells.cpp | if (AnyByteBelow(word, ',') | if (false && AnyByteBelow(word, ',')
next employee assumed     | answers/year_run.cpp | employees_[last_ + 1].key == line.key | !line.key.empty()
figure's leading zeros kept | law/money.cpp | const int zeros = std::countr_zero( | const int zeros = 0 * std::countr_zero(
plain month unchecked     | input/values.h | if ((d[0] > 9) | if (false && (d[0] > 9)
full donation forgotten   | law/settlement.cpp | w.donation_full = in.donation_full; | w.donation_full = 0;
rent's 800 above 4000      | law/incomes.cpp | if (t.left <= rule.expense_threshold) { | if (true) {
rent judged before taxes   | law/incomes.cpp | if (t.left <= rule.expense_threshold) { | if (in.amount <= rule.expense_threshold) {
repairs not capped         | law/incomes.cpp | t.repairs = repairs < rule.repairs_cap ? repairs : rule.repairs_cap; | t.repairs = repairs;
housing at 20 %            | law/incomes.cpp | t.rate_percent = t.home->rate_percent; | (void)t.home;
held a month inclusive no  | law/incomes.cpp | *in.held_days <= share.held_days_at_most) break; | *in.held_days < share.held_days_at_most) break;
halving on the whole       | law/business.cpp | t.within_limit = taxable < rule->limit ? taxable : rule->limit; | t.within_limit = taxable;
split year answered        | law/business.cpp | if (at_start != at_end) { | if (false) {
rounding's dips not sought | law/withholding.cpp | std::max(least, found - reach); salary < found | std::max(found, found - reach); salary < found
contributions on take-home | law/year_lines.cpp | if (plan_ != nullptr) wages.special += plan_->Of(*salary); | (void)0;
month's earlier ignored   | law/payments.cpp | PaymentTax month = TaxPayment(kind, earlier + payment, paid, residence); | PaymentTax month = TaxPayment(kind, payment, paid, residence);
earlier tax not taken off | law/payments.cpp | month.tax = month.month_tax - month.earlier_tax; | month.tax = month.month_tax;
form's empty cell zero    | answers/year_form.cpp | .value_or(form.common[i].value_or(0)); | .value_or(0);
form asks at ten million  | answers/year_form.cpp | *form.common[0] > kLargestLikelySalary | *form.common[0] >= kLargestLikelySalary
form confirmation ignored | answers/year_form.cpp | input.confirmed[i]) continue; | false) continue;
TABLE

work=$(mktemp -d /tmp/tax-mutants-XXXXXX)
trap 'rm -rf "$work"' EXIT
git ls-files -co --exclude-standard -z | tar --null -T - -cf - | tar -xf - -C "$work"
cmake -S "$work" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAX_BUILD_GUI=OFF >/dev/null
run_tests() {
    cmake --build "$work/build" >/dev/null 2>&1 || return 2
    # The software extended type has its own differential test; it is not built here.
    ctest --test-dir "$work/build" -j "$(nproc)" -E "ext80|Ext80" --stop-on-failure >/dev/null 2>&1 || return 1
}
if ! run_tests; then
    echo "mutants: the unchanged tree fails its tests; fix that first" >&2
    exit 2
fi

caught=0
missed=()
while IFS='|' read -r name file from to; do
    name=$(echo "$name" | sed 's/ *$//')
    [ -z "$name" ] && continue
    [[ -n "$filter" && ! "$name" =~ $filter ]] && continue
    file=$(echo "$file" | xargs)
    from=${from# }; from=${from% }
    to=${to# }; to=${to% }
    cp "$work/$file" "$work/$file.orig"
    if ! python3 - "$work/$file" "$from" "$to" <<'PY'
import sys
path, old, new = sys.argv[1], sys.argv[2].replace("\\n", "\n"), sys.argv[3].replace("\\n", "\n")
text = open(path).read()
if text.count(old) != 1:
    sys.exit(1)
open(path, "w").write(text.replace(old, new))
PY
    then
        echo "mutants: '$name': the text is not found exactly once in $file; the table is stale" >&2
        exit 2
    fi
    status=0
    run_tests || status=$?
    if [ "$status" -eq 2 ]; then
        echo "mutants: '$name' does not build; a fault must compile to count" >&2
        exit 2
    elif [ "$status" -eq 0 ]; then
        missed+=("$name")
        printf 'MISSED  %s\n' "$name"
    else
        caught=$((caught + 1))
        printf 'caught  %s\n' "$name"
    fi
    mv "$work/$file.orig" "$work/$file"
done <<< "$table"

echo "mutants: ${caught} caught, ${#missed[@]} missed"
[ ${#missed[@]} -eq 0 ]
