#include "law/year_lines.h"

namespace law {

LineReport YearReader::Accept(const YearLine& line, WithholdingMonth& out) noexcept {
    LineReport report;
    report.month = line.month;
    report.previous = previous_;
    if (!year_) {
        const LawTable* table = TableInForce(line.month, Method::kCumulative);
        if (table == nullptr) {
            report.problem = LineProblem::kBeforeCumulative;
            if (const LawTable* first = FirstTable(Method::kCumulative)) report.since = first->from;
            return report;
        }
        // Counting from January when the first wages are January's changes
        // nothing, so such a year is accepted before the rule too.
        if (count_ == DeductionCount::kFromJanuary && line.month.month != 1 &&
            line.month < table->from_january_since) {
            report.problem = LineProblem::kFromJanuaryTooEarly;
            report.since = table->from_january_since;
            return report;
        }
        if (count_ == DeductionCount::kLowEarner && line.month < table->low_earner_since) {
            report.problem = LineProblem::kLowEarnerTooEarly;
            report.since = table->low_earner_since;
            return report;
        }
        if (line.carried && line.month.month == 1) {
            report.problem = LineProblem::kCarriedInJanuary;
            return report;
        }
        if (hired_ && !line.carried) {
            const Date hired{hired_->year, hired_->month, 1};
            const Date counted_from = hired.year < line.month.year ? Date{line.month.year, 1, 1} : hired;
            report.since = hired;
            if (line.month < hired) {
                report.problem = LineProblem::kBeforeHire;
                return report;
            }
            if (counted_from < line.month) {
                report.problem = LineProblem::kHiredEarlier;
                return report;
            }
        }
        // The rule is for someone paid by the same employer every month of
        // the year before: hired within this year, nobody is.
        if (count_ == DeductionCount::kLowEarner &&
            ((line.month.month != 1 && !line.carried) || (hired_ && hired_->year >= line.month.year))) {
            report.problem = LineProblem::kLowEarnerNotWholeYear;
            if (hired_) report.since = *hired_;
            return report;
        }
        // Carried figures count the months before: the basic deduction goes
        // on from theirs, a month at a time from this one.
        const DeductionCount count =
            line.carried && count_ == DeductionCount::kFromJanuary ? DeductionCount::kFromFirstMonth : count_;
        year_.emplace(*table, line.month, count);
        if (line.carried) year_->Carry(*line.carried);
    } else if (line.month.year != previous_.year) {
        report.problem = LineProblem::kOtherYear;
    } else if (line.month == previous_) {
        report.problem = LineProblem::kRepeated;
    } else if (line.month < previous_) {
        report.problem = LineProblem::kOutOfOrder;
    } else if (line.month.month != previous_.month + 1) {
        report.problem = LineProblem::kMissingMonth;
    }
    if (report) return report;
    MonthWages wages = line.wages;
    if (take_home_) {
        const auto salary = year_->SalaryForTakeHome(line.month, wages, wages.salary, plan_);
        if (!salary) {
            report.problem = LineProblem::kNoSalaryLeaves;
            report.field = YearField::kSalary;
            return report;
        }
        wages.salary = *salary;
        if (plan_ != nullptr) wages.special += plan_->Of(*salary);
    }
    previous_ = line.month;
    year_->Next(line.month, wages, out);
    return report;
}

}  // namespace law
