#include "answers/law_messages.h"

#include <initializer_list>
#include <utility>

namespace answers {
namespace {

// A problem's words in both languages. {name} marks a figure filled in.
struct Words {
    std::string_view english;
    std::string_view chinese;
};

using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The words in the language with each {name} replaced by its value; a mark
// with no value is left as it stands.
std::string Fill(const Words& words, Language language, Values values) {
    const std::string_view text = language == Language::kChinese ? words.chinese : words.english;
    std::string out;
    out.reserve(text.size() + 32);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            if (close != std::string_view::npos) {
                const std::string_view name = text.substr(i + 1, close - i - 1);
                bool filled = false;
                for (const auto& [mark, value] : values) {
                    if (mark == name) {
                        out += value;
                        filled = true;
                        break;
                    }
                }
                if (filled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

// --- the catalogue ------------------------------------------------------------

Words FieldWords(law::YearField field) {
    switch (field) {
        case law::YearField::kKey:
            return {"KEY", "员工编号"};
        case law::YearField::kMonth:
            return {"YYYY-MM", "月份"};
        case law::YearField::kSalary:
            return {"SALARY", "月薪"};
        case law::YearField::kSpecial:
            return {"SPECIAL", "社保公积金"};
        case law::YearField::kAdditional:
            return {"ADDITIONAL", "专项附加扣除"};
        case law::YearField::kHired:
            return {"the month of hire", "入职月份"};
        case law::YearField::kLowEarner:
            return {"low earner", "低收入"};
        case law::YearField::kFromJanuary:
            return {"from January", "从1月起算"};
        case law::YearField::kNonResident:
            return {"non-resident", "非居民"};
        case law::YearField::kCarried:
            return {"a figure carried in (累计…)", "累计数"};
        case law::YearField::kOther:
            break;
    }
    return {"OTHER", "其他扣除"};
}

Words AmountWords(law::AmountProblem problem) {
    switch (problem) {
        case law::AmountProblem::kEmpty:
            return {"is empty", "不能为空"};
        case law::AmountProblem::kNegative:
            return {"'{text}' is negative", "“{text}”是负数"};
        case law::AmountProblem::kTooManyDecimals:
            return {"'{text}' has more than two decimals", "“{text}”的小数超过两位"};
        case law::AmountProblem::kTooLarge:
            return {"'{text}' is too large (at most 999999999999.99)",
                    "“{text}”太大（最多 999999999999.99）"};
        case law::AmountProblem::kComma:
            return {
                "'{text}' is not an amount in yuan: decimals follow a point (8000.50), and thousands "
                "may be grouped with commas only in a quoted cell (\"30,000\")",
                "“{text}”不是以元为单位的金额：小数写在小数点后（8000."
                "50），千位的逗号只能用在带引号的单元格里"
                "（\"30,000\"）"};
        case law::AmountProblem::kNotAnAmount:
        case law::AmountProblem::kNone:
            break;
    }
    return {"'{text}' is not an amount in yuan (such as 8000 or 8000.50)",
            "“{text}”不是以元为单位的金额（例如 8000 或 8000.50）"};
}

Words LineWords(law::LineProblem problem) {
    using law::LineProblem;
    switch (problem) {
        case LineProblem::kTooFewFields:
            return {"too few fields: expected {form}", "字段太少：应为 {form}"};
        case LineProblem::kTooManyFields:
            return {"too many fields: expected {form}", "字段太多：应为 {form}"};
        case LineProblem::kBadQuote:
            return {
                "'{text}': a quoted cell ends with a quote before the next separator, and a quote inside it "
                "is written twice",
                "“{text}”：带引号的单元格要在下一个分隔符之前以引号结束，单元格里的引号要写两次"};
        case LineProblem::kBlankInCell:
            return {
                "'{text}' holds a blank in a line whose cells are separated by commas: a number written "
                "with a comma must be quoted (\"30,000\"), and decimals follow a point",
                "“{text}”在以逗号分隔单元格的行里含有空格：带逗号的数字要加引号（\"30,"
                "000\"），小数写在小数点后"};
        case LineProblem::kEmptyKey:
            return {"the employee's key is empty: every line begins with one",
                    "员工编号为空：每一行都以它开头"};
        case LineProblem::kKeyNotUtf8:
            return {
                "the employee's key is not UTF-8 text, which JSON needs: save the file as UTF-8 "
                "(\"CSV UTF-8\"), or leave out --json (text answers keep keys byte for byte)",
                "员工编号不是 JSON 所需的 UTF-8 文本：请把文件另存为 UTF-8（“CSV UTF-8”），或不用 --json"
                "（文本答案逐字节保留编号）"};
        case LineProblem::kBadMonth:
            return {"'{text}' is not a month YYYY-MM", "“{text}”不是 YYYY-MM 格式的月份"};
        case LineProblem::kBadAmount:
            return {"{field} {amount}", "{field}：{amount}"};
        case LineProblem::kBeforeCumulative:
            return {"{month} is before cumulative withholding began in {since}",
                    "{month} 早于累计预扣法开始的 {since}"};
        case LineProblem::kOtherYear:
            return {"{month} is not in {year}, the year of the lines before: one year at a time",
                    "{month} 不在前面各行的 {year} 年：一次只算一个年度"};
        case LineProblem::kRepeated:
            return {"{month} comes twice", "{month} 出现了两次"};
        case LineProblem::kOutOfOrder:
            return {"{month} comes after {previous}: months go in order",
                    "{month} 排在 {previous} 之后：月份要按顺序"};
        case LineProblem::kMissingMonth:
            return {
                "{month} follows {previous}: {missing} is missing (add a line for it, with salary 0 if "
                "nothing was paid)",
                "{month} 紧接在 {previous} 之后：缺少 {missing}（请补上这个月，未发工资填 0）"};
        case LineProblem::kFromJanuaryTooEarly:
            return {"{month}: the deduction is counted from January only from {since}",
                    "{month}：减除费用从 1 月起算，自 {since} 起才适用"};
        case LineProblem::kLowEarnerTooEarly:
            return {"{month}: the low earners' deduction from January applies only from {since}",
                    "{month}：上年低收入者从 1 月起按全年减除，自 {since} 起才适用"};
        case LineProblem::kTooLong:
            return {"longer than {limit} bytes", "超过 {limit} 字节"};
        case LineProblem::kNoMonths:
            return {"no month of wages in the input", "输入中没有任何一个月的工资"};
        case LineProblem::kNoSalaryLeaves:
            return {"{month}: no salary leaves that take-home pay",
                    "{month}：没有能得到这个到手工资的税前月薪"};
        case LineProblem::kMissingColumn:
            return {
                "looks like a header, but no column is named for {column} (names I know: {known}); "
                "names not known: {text}",
                "看起来是标题行，但没有{column}这一列（可用的列名：{known}）；不认识的列名：{text}"};
        case LineProblem::kKeyColumnWithoutEmployees:
            return {
                "the header has a column for employees ('{text}'): a payroll of many is read with "
                "--employees",
                "标题行有员工列（“{text}”）：多名员工的工资表请用 --employees"};
        case LineProblem::kBadFlag:
            return {"{field}: '{text}' is neither yes nor no (是 or 否)",
                    "{field}：“{text}”既不是“是”也不是“否”"};
        case LineProblem::kBadHired:
            return {"the month of hire '{text}' is not a month YYYY-MM",
                    "入职月份“{text}”不是 YYYY-MM 格式的月份"};
        case LineProblem::kNonResident:
            return {
                "a non-resident's wages are taxed month by month, not over the year: "
                "taxcalc --on YYYY-MM --non-resident SALARY",
                "非居民个人的工资按月计税，不累计预扣：请用 taxcalc --on YYYY-MM --non-resident SALARY"};
        case LineProblem::kLowEarnerNotWholeYear:
            return {
                "the low earners' deduction is for someone paid by the same employer every month of the "
                "year before: {why}",
                "上年低收入者的规定只适用于上一年度 1 至 12 月都在本单位领取工资的人：{why}"};
        case LineProblem::kBeforeHire:
            return {"{month} is before the month of hire, {since}", "{month} 早于入职月份 {since}"};
        case LineProblem::kHiredEarlier:
            return {
                "{month} is the first month, but the deduction is counted from {from} (hired {since}): "
                "add a line for each month from {from}, with salary 0 where nothing was paid",
                "第一个月是 {month}，但减除费用从 {from} 起算（入职 {since}）：请补上从 {from} "
                "起的每个月，未发工资的月份工资填 0"};
        case LineProblem::kCarriedInJanuary:
            return {"{month}: nothing is carried into January, the first month of the year",
                    "{month}：1 月是年度的第一个月，没有可承接的累计数"};
        case LineProblem::kNone:
            break;
    }
    return {};
}

Words ChoiceWords(law::ChoiceProblem problem, bool per_child) {
    switch (problem) {
        case law::ChoiceProblem::kWrongCount:
            return per_child ? Words{"{label}: the number of children is a whole number from 0 to {most}",
                                     "{label}：子女人数是 0 到 {most} 的整数"}
                             : Words{"{label}: taken once or not at all", "{label}：只能选或不选"};
        case law::ChoiceProblem::kHalfNotAllowed:
            return {"{label}: cannot be taken by halves", "{label}：不能由两人各扣一半"};
        case law::ChoiceProblem::kHalvesAboveCount:
            return {"{label}: more taken at half than counted", "{label}：各扣一半的人数不能多于人数"};
        case law::ChoiceProblem::kShareNotAllowed:
            return {"{label}: has no agreed share", "{label}：没有约定分摊的份额"};
        case law::ChoiceProblem::kShareAboveCap:
            return {"{label}: the agreed share is at most the amount in force, {cap} yuan a month",
                    "{label}：约定分摊的份额最多为当年的标准，每月 {cap} 元"};
        case law::ChoiceProblem::kGroupTwice:
            return {"{label}: one item of its kind at a time", "{label}：同一类只能选一项"};
        case law::ChoiceProblem::kNone:
            break;
    }
    return {};
}

std::string Month(law::Date date) {
    std::string text;
    law::AppendMonth(date, text);
    return text;
}

std::string_view In(const Words& words, Language language) {
    return language == Language::kChinese ? words.chinese : words.english;
}

// A KIND the rule does not have, with the kinds it has (a payment's, a
// classified income's).
template <typename Kinds>
std::string NotAKindMessage(std::string_view kind, const Kinds& kinds, Language language) {
    std::string names;
    for (const auto& k : kinds) names += (names.empty() ? "" : ", ") + std::string(k.kind);
    return Fill({"'{kind}' is not a KIND: give one of {kinds}", "“{kind}”不是所得类型：应为 {kinds}"},
                language, {{"kind", kind}, {"kinds", names}});
}

}  // namespace

std::string AmountProblemMessage(law::AmountProblem problem, std::string_view text, Language language) {
    return Fill(AmountWords(problem), language, {{"text", text}});
}

std::string LineProblemMessage(const law::LineReport& report, bool with_key, Language language) {
    const std::string form = with_key ? "KEY YYYY-MM SALARY [SPECIAL [ADDITIONAL [OTHER]]]"
                                      : "YYYY-MM SALARY [SPECIAL [ADDITIONAL [OTHER]]]";
    const std::string month = Month(report.month);
    const std::string previous = Month(report.previous);
    law::Date missing = report.previous;
    ++missing.month;
    const std::string missing_month = Month(missing);
    const bool by_day = report.problem == law::LineProblem::kFromJanuaryTooEarly ||
                        report.problem == law::LineProblem::kLowEarnerTooEarly;
    const std::string since = by_day ? law::DateText(report.since) : Month(report.since);
    const std::string year = std::to_string(report.previous.year);
    const std::string limit = std::to_string(law::kMaxYearLineLength);
    const bool hired_given =
        report.problem == law::LineProblem::kLowEarnerNotWholeYear && report.since.year != 0;
    const std::string why = hired_given ? (language == Language::kChinese ? "入职于 " + Month(report.since)
                                                                          : "hired " + Month(report.since))
                            : language == Language::kChinese
                                ? "本年的工资从 " + month + " 才开始"
                                : "this year's wages begin " + month + ", not in January";
    // Counted from the month of hire, or from January for one hired before
    // the year.
    const law::Date from =
        report.since.year < report.month.year ? law::Date{report.month.year, 1, 1} : report.since;
    const std::string column =
        language == Language::kChinese
            ? std::string(report.field == law::YearField::kKey     ? "员工（工号或姓名）"
                          : report.field == law::YearField::kMonth ? "月份"
                                                                   : "工资")
            : std::string(report.field == law::YearField::kKey     ? "the employee (工号 or 姓名)"
                          : report.field == law::YearField::kMonth ? "the month"
                                                                   : "the salary");
    const std::string known = report.field == law::YearField::kKey ? "工号, 员工编号, 姓名, id, name"
                              : report.field == law::YearField::kMonth
                                  ? "月份, 所属期, 税款所属期, month, period"
                                  : "工资, 本期收入, 收入, 月薪, salary, wages";
    const std::string amount = report.problem == law::LineProblem::kBadAmount
                                   ? AmountProblemMessage(report.amount_problem, report.text, language)
                                   : std::string();
    return Fill(LineWords(report.problem), language,
                {{"form", form},
                 {"text", report.text},
                 {"field", In(FieldWords(report.field), language)},
                 {"amount", amount},
                 {"month", month},
                 {"previous", previous},
                 {"missing", missing_month},
                 {"since", since},
                 {"year", year},
                 {"limit", limit},
                 {"why", why},
                 {"from", Month(from)},
                 {"column", column},
                 {"known", known}});
}

std::string ChoiceProblemMessage(const law::DeductionSum& sum, Language language) {
    const auto items = law::SpecialDeductions();
    const bool known = sum.item < items.size();
    const std::string_view label = !known                           ? std::string_view()
                                   : language == Language::kEnglish ? items[sum.item].label_english
                                                                    : items[sum.item].label;
    const std::string most = std::to_string(law::kMaxChildren);
    return Fill(ChoiceWords(sum.problem, known && items[sum.item].per_child), language,
                {{"label", label}, {"most", most}, {"cap", law::WriteYuan(sum.cap)}});
}

std::string SettlementProblemMessage(const law::Settlement& s, int year, Language language) {
    Words words{};
    switch (s.problem) {
        case law::SettlementProblem::kNoTable:
            words = {
                "{year} is not a tax year of the annual settlement (it began with cumulative withholding)",
                "{year} 年不是年度汇算的纳税年度（年度汇算自累计预扣法施行起）"};
            break;
        case law::SettlementProblem::kNoPensionRule:
            words = {"pension: the personal pension is deducted only in later tax years than {year}",
                     "个人养老金：{year} 年还不能扣除"};
            break;
        case law::SettlementProblem::kNoHealthRule:
            words = {"health_insurance: no deduction of tax-favoured health insurance in {year}",
                     "商业健康保险：{year} 年不能扣除"};
            break;
        case law::SettlementProblem::kNoPaymentRule:
            words = {"labour, author, royalty: no rule for such payments in {year}",
                     "劳务报酬、稿酬、特许权使用费：{year} 年没有这类所得的规则"};
            break;
        case law::SettlementProblem::kNone:
            return {};
    }
    return Fill(words, language, {{"year", std::to_string(year)}});
}

std::string PaymentProblemMessage(const law::PaymentTax& payment, law::Date paid, std::string_view kind,
                                  Language language) {
    switch (payment.problem) {
        case law::PaymentProblem::kUnknownKind:
            return NotAKindMessage(kind, payment.rule->kinds, language);
        case law::PaymentProblem::kNoRule:
        case law::PaymentProblem::kNoTable: {
            const auto rules = law::PaymentRules();
            return Fill({"no rule for payments on {date}: the rules begin on {first}",
                         "{date} 没有这类所得的预扣规则：规则自 {first} 起"},
                        language,
                        {{"date", law::DateText(paid)}, {"first", law::DateText(rules.front().from)}});
        }
        case law::PaymentProblem::kNone:
            break;
    }
    return {};
}

std::string IncomeProblemMessage(const law::IncomeTax& income, law::Date paid, std::string_view kind,
                                 Language language) {
    const std::string date = law::DateText(paid);
    switch (income.problem) {
        case law::IncomeProblem::kUnknownKind:
            return NotAKindMessage(kind, income.rule->kinds, language);
        case law::IncomeProblem::kNoRule:
            return Fill({"no rule for classified incomes on {date}: the rules here begin on {first}",
                         "{date} 没有分类所得的规则：此处的规则自 {first} 起"},
                        language,
                        {{"date", date}, {"first", law::DateText(law::ClassifiedRules().front().from)}});
        case law::IncomeProblem::kNoHomeRule:
            return Fill({"no rate of its own for a home's rent on {date}: it begins on {first}",
                         "{date} 个人出租住房没有优惠税率：自 {first} 起"},
                        language,
                        {{"date", date}, {"first", law::DateText(law::HomeRentRules().front().from)}});
        case law::IncomeProblem::kNoListedRule:
            return Fill(
                {"no rule for listed shares' dividends by the days held on {date}: it begins on {first}",
                 "{date} 没有按持股期限计税的上市公司股息红利规则：自 {first} 起"},
                language,
                {{"date", date}, {"first", law::DateText(law::ListedDividendRules().front().from)}});
        case law::IncomeProblem::kNotForKind:
            return NotForKindMessage(income.misplaced->input, income.misplaced->kind, language);
        case law::IncomeProblem::kNone:
            break;
    }
    return {};
}

std::string NotForKindMessage(std::string_view input, std::string_view kind, Language language) {
    return Fill({"'{input}' goes only with KIND {kind}", "“{input}”只用于 {kind}"}, language,
                {{"input", input}, {"kind", kind}});
}

std::string BusinessProblemMessage(const law::BusinessTax& business, Language language) {
    const std::string year = std::to_string(business.year);
    if (business.problem == law::BusinessProblem::kSplitYear) {
        // The table that came into force within the year.
        std::string changed;
        for (const law::LawTable& table : law::BusinessTables()) {
            if (table.from.year == business.year) changed = law::DateText(table.from);
        }
        return Fill({"the business table changed on {changed}: {year}'s business income was taxed under each "
                     "table for its months, which is not answered here",
                     "经营所得税率表于 {changed} 调整：{year} 年度按月分别适用两张税率表，此处不予计算"},
                    language, {{"changed", changed}, {"year", year}});
    }
    const std::string first = std::to_string(law::BusinessTables().front().from.year);
    return Fill({"no business table for {year}: the tables here begin in {first}",
                 "{year} 年没有经营所得税率表：此处的税率表自 {first} 年起"},
                language, {{"year", year}, {"first", first}});
}

std::string ContributionProblemMessage(const law::Contributions& c, Language language) {
    const auto items = law::ContributionItems();
    switch (c.problem) {
        case law::ContributionProblem::kRateOutside: {
            const law::ContributionItem& item = items[c.item];
            return Fill({"{label}: the rate is from {least} % to {most} %",
                         "{label}：比例应在 {least}% 到 {most}% 之间"},
                        language,
                        {{"label", language == Language::kEnglish ? item.label_english : item.label},
                         {"least", law::WritePercent(item.least)},
                         {"most", law::WritePercent(item.most)}});
        }
        case law::ContributionProblem::kLimitsCrossed:
            return Fill({"the lower limit of the base is above the upper", "缴费基数的下限高于上限"},
                        language, {});
        case law::ContributionProblem::kWrongCount:
            return Fill({"one rate an item, {count} lines", "每项一个比例，共 {count} 行"}, language,
                        {{"count", std::to_string(items.size())}});
        case law::ContributionProblem::kRatesTooHigh:
            return Fill({"the rates add up to 100 % of the base or more: no salary would leave more pay",
                         "各项比例合计达到缴费基数的 100% 或以上：工资再高到手也不会增加"},
                        language, {});
        case law::ContributionProblem::kNone:
            break;
    }
    return {};
}

std::string DateProblemMessage(std::string_view text, Language language) {
    return Fill({"'{text}' is not a date: give YYYY-MM or YYYY-MM-DD",
                 "“{text}”不是日期：应为 YYYY-MM 或 YYYY-MM-DD"},
                language, {{"text", text}});
}

std::string NoMonthlyTableMessage(law::Date date, Language language) {
    const law::LawTable* first = law::FirstTable(law::Method::kMonthly);
    return Fill({"no monthly table is in force on {date}: the first is from {first}",
                 "{date} 没有按月计税的税率表：最早的自 {first} 起"},
                language, {{"date", law::DateText(date)}, {"first", law::DateText(first->from)}});
}

std::string BonusRuleMessage(law::Date paid, Language language) {
    const auto rules = law::BonusRules();
    return Fill({"the annual bonus is taxed on its own only from {from} to {to}, not on {date}",
                 "年终奖仅在 {from} 至 {to} 期间可以单独计税，{date} 不在其内"},
                language,
                {{"from", law::DateText(rules.front().from)},
                 {"to", law::DateText(rules.back().to)},
                 {"date", law::DateText(paid)}});
}

std::string LumpSumRuleMessage(std::string_view shown, std::string_view kind, law::Date paid,
                               Language language) {
    std::string from;
    std::string to;
    for (const law::LumpSumRule& rule : law::LumpSumRules()) {
        if (rule.kind != kind) continue;
        from = law::DateText(rule.from);
        to = rule.to == law::kNoEnd ? std::string() : law::DateText(rule.to);
    }
    if (to.empty()) {
        return Fill({"'{shown}' is taxed so only from {from} on, not on {date}",
                     "“{shown}”自 {from} 起才如此计税，{date} 不适用"},
                    language, {{"shown", shown}, {"from", from}, {"date", law::DateText(paid)}});
    }
    return Fill({"'{shown}' is taxed so only from {from} to {to}, not on {date}",
                 "“{shown}”仅在 {from} 至 {to} 期间如此计税，{date} 不适用"},
                language, {{"shown", shown}, {"from", from}, {"to", to}, {"date", law::DateText(paid)}});
}

std::string WagesAlikeMessage(law::Date date, std::string_view resident_alone, Language language) {
    return Fill(
        {"on {date} residents' and non-residents' wages were taxed by the same table, and the additional "
         "deduction (附加减除费用) a person without domicile may have had is not built in here: {alone}",
         "{date} 居民与非居民的工资适用同一税率表，当时无住所个人可能有的附加减除费用此处未内置：{alone}"},
        language, {{"date", law::DateText(date)}, {"alone", resident_alone}});
}

std::string BeyondPayMessage(std::string_view text, Language language) {
    return Fill({"'{text}' is beyond the after-tax pay of any salary", "“{text}”超过了任何工资的税后收入"},
                language, {{"text", text}});
}

}  // namespace answers
