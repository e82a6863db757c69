#include "answers/law_messages.h"

#include <string_view>

namespace answers {
namespace {

std::string_view FieldName(law::YearField field) {
    switch (field) {
        case law::YearField::kKey:
            return "KEY";
        case law::YearField::kMonth:
            return "YYYY-MM";
        case law::YearField::kSalary:
            return "SALARY";
        case law::YearField::kSpecial:
            return "SPECIAL";
        case law::YearField::kAdditional:
            return "ADDITIONAL";
        case law::YearField::kOther:
            break;
    }
    return "OTHER";
}

std::string Month(law::Date date) {
    std::string text;
    law::AppendMonth(date, text);
    return text;
}

}  // namespace

std::string AmountProblemMessage(law::AmountProblem problem, std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    switch (problem) {
        case law::AmountProblem::kEmpty:
            return "is empty";
        case law::AmountProblem::kNegative:
            return quoted + " is negative";
        case law::AmountProblem::kTooManyDecimals:
            return quoted + " has more than two decimals";
        case law::AmountProblem::kTooLarge:
            return quoted + " is too large (at most 999999999999.99)";
        case law::AmountProblem::kComma:
            return quoted +
                   " is not an amount in yuan: decimals follow a point (8000.50), and thousands "
                   "may be grouped with commas only in a quoted cell (\"30,000\")";
        case law::AmountProblem::kNotAnAmount:
        case law::AmountProblem::kNone:
            break;
    }
    return quoted + " is not an amount in yuan (such as 8000 or 8000.50)";
}

std::string LineProblemMessage(const law::LineReport& report, bool with_key) {
    using law::LineProblem;
    const std::string form = with_key ? "KEY YYYY-MM SALARY [SPECIAL [ADDITIONAL [OTHER]]]"
                                      : "YYYY-MM SALARY [SPECIAL [ADDITIONAL [OTHER]]]";
    const std::string month = Month(report.month);
    switch (report.problem) {
        case LineProblem::kTooFewFields:
            return "too few fields: expected " + form;
        case LineProblem::kTooManyFields:
            return "too many fields: expected " + form;
        case LineProblem::kBadQuote:
            return "'" + std::string(report.text) +
                   "': a quoted cell ends with a quote before the next separator, and a quote inside it "
                   "is written twice";
        case LineProblem::kBlankInCell:
            return "'" + std::string(report.text) +
                   "' holds a blank in a line whose cells are separated by commas: a number written "
                   "with a comma must be quoted (\"30,000\"), and decimals follow a point";
        case LineProblem::kEmptyKey:
            return "the employee's key is empty: every line begins with one";
        case LineProblem::kKeyNotUtf8:
            return "the employee's key is not UTF-8 text, which JSON needs: save the file as UTF-8 "
                   "(\"CSV UTF-8\"), or leave out --json (text answers keep keys byte for byte)";
        case LineProblem::kBadMonth:
            return "'" + std::string(report.text) + "' is not a month YYYY-MM";
        case LineProblem::kBadAmount:
            return std::string(FieldName(report.field)) + " " +
                   AmountProblemMessage(report.amount_problem, report.text);
        case LineProblem::kBeforeCumulative:
            return month + " is before cumulative withholding began in " + Month(report.since);
        case LineProblem::kOtherYear:
            return month + " is not in " + std::to_string(report.previous.year) +
                   ", the year of the lines before: one year at a time";
        case LineProblem::kRepeated:
            return month + " comes twice";
        case LineProblem::kOutOfOrder:
            return month + " comes after " + Month(report.previous) + ": months go in order";
        case LineProblem::kMissingMonth: {
            law::Date missing = report.previous;
            ++missing.month;
            return month + " follows " + Month(report.previous) + ": " + Month(missing) + " is missing";
        }
        case LineProblem::kFromJanuaryTooEarly:
            return month + ": the deduction is counted from January only from " + law::DateText(report.since);
        case LineProblem::kLowEarnerTooEarly:
            return month + ": the low earners' deduction from January applies only from " +
                   law::DateText(report.since);
        case LineProblem::kTooLong:
            return "longer than " + std::to_string(law::kMaxYearLineLength) + " bytes";
        case LineProblem::kNoMonths:
            return "no month of wages in the input";
        case LineProblem::kNone:
            break;
    }
    return {};
}

}  // namespace answers
