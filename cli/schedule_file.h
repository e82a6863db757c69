#pragma once
// Schedules from a file, for `taxcalc --schedule-file FILE`: a progressive
// schedule as JSON, the brackets in order, each with its upper limit (null
// or left out for the last one), its rate in percent, and optionally its
// base amount, every number a decimal text:
//
//   {"brackets": [
//     {"upper_limit": "500", "rate_percent": "5"},
//     {"upper_limit": "2000", "rate_percent": "10", "base_amount": "25"},
//     {"upper_limit": null, "rate_percent": "15"}
//   ]}
//
// The law's monthly table files in schedules/ are such files too. Their
// "deduction" (whole yuan) is the default base; "method" must be "monthly"
// (a cumulative table is refused); their other fields (in_force_from,
// in_force_to, sources, from_january_since) are allowed and not used here;
// any other field is an error. What `taxcalc --schedule --json` prints is such a file (its "bracket" and
// "lower_limit" fields are checked against the order and the limits). See
// calc/custom_schedule.h for how the texts become the schedule's values.

#include <string>
#include <string_view>
#include <vector>

#include "calc/tax.h"
#include "law/tables.h"

namespace cli {

// The largest schedule file read; a real one is a few kilobytes.
inline constexpr std::size_t kMaxScheduleFileSize = 1 << 20;

// A deduction of more digits cannot be a base (a 32-bit integer).
inline constexpr std::size_t kMaxDeductionDigits = 9;

struct ScheduleFile {
    std::vector<calc::TaxBracket> brackets;
    std::string deduction;  // the default base; empty when the file gives none
    calc::TaxScheduleView View() const noexcept { return brackets; }
};

// Reads the schedule in the file at path into out. Returns what makes the
// file unusable, naming the file and the place in it ("rates.json: bracket
// 3: \"rate_percent\" must be ..."), or the empty text when it can be used.
std::string ReadScheduleFile(std::string_view path, ScheduleFile& out);

// The same for a file's contents; name stands for the file in messages.
std::string ReadScheduleText(std::string_view name, std::string_view contents, ScheduleFile& out);

// An official table's brackets, made as a schedule file's are, for the
// window's arithmetic on a date.
ScheduleFile OfficialSchedule(const law::LawTable& table);

}  // namespace cli
