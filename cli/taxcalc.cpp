// taxcalc: the calculator's monthly income tax for scripts and payroll runs,
// with exactly the window's results.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "answers/law_answers.h"
#include "answers/law_messages.h"
#include "answers/settlement_answer.h"
#include "calc/fpu.h"
#include "calc/number_format.h"
#include "calc/number_text.h"
#include "calc/tax.h"
#include "cli/answer_lines.h"
#include "cli/batch.h"
#include "cli/explain.h"
#include "cli/io.h"
#include "cli/law_modes.h"
#include "cli/schedule_file.h"
#include "engine/commands.h"
#include "engine/schema.h"
#include "law/bonus.h"
#include "law/date.h"
#include "law/tables.h"
#include "messages/failure_messages.h"
#include "user_locale/decimal_separator.h"
#include "user_locale/language.h"

#ifndef TAX_VERSION
#error "TAX_VERSION must name the project version"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "Usage: taxcalc [OPTION]... SALARY [BASE]\n"
    "       taxcalc [OPTION]... --explain SALARY [BASE]\n"
    "       taxcalc [OPTION]... --gross NET [BASE]\n"
    "       taxcalc [OPTION]... --batch [--gross] [--bracket | --json]\n"
    "       taxcalc [OPTION]... --schedule\n"
    "       taxcalc COMMAND [OPTION]... [ARGUMENT]...\n"
    "Print the monthly income tax on SALARY less the deduction BASE (default 1000),\n"
    "exactly as the calculator's window shows it; or, with a COMMAND, answer by\n"
    "today's law, exact to the fen.\n"
    "\n"
    "Commands of today's law ('taxcalc COMMAND --help' tells more of each):\n"
    "  year [FILE]                a resident's wages withheld cumulatively over a\n"
    "                             tax year, or a payroll of many employees\n"
    "  bonus AMOUNT --on DATE [--salary AMOUNT]\n"
    "                             the tax on an annual one-time bonus taxed on its own\n"
    "  schedules                  the official tables by date, with their sources\n"
    "  settle [FILE]              the annual settlement of a resident's comprehensive\n"
    "                             income: refund, payment or exemption\n"
    "  pay KIND AMOUNT [--on DATE] [--non-resident] [--earlier AMOUNT]\n"
    "                             the tax withheld on one payment for services\n"
    "                             (labour), an article (author) or a royalty\n"
    "  severance AMOUNT --exempt LIMIT [--on DATE]\n"
    "  early-retirement AMOUNT --years N [--on DATE]\n"
    "  equity AMOUNT --on DATE    payments taxed on their own by the annual table:\n"
    "                             compensation for ending employment above its\n"
    "                             exempt LIMIT, a lump sum for retiring N years\n"
    "                             early, equity incentives\n"
    "  income KIND AMOUNT [--on DATE]\n"
    "                             the tax on a classified income: interest, a\n"
    "                             dividend, rent, a transfer of property, incidental\n"
    "                             income\n"
    "  business TAXABLE --year YYYY [--individual-business]\n"
    "                             the tax on a year's business income\n"
    "  answer [FILE]              requests as JSON Lines, any mix of the commands\n"
    "                             above, each answered by one line of JSON\n"
    "\n"
    "Options of the calculator's arithmetic:\n"
    "  --explain                  show how the tax comes about: the figures as read,\n"
    "                             the taxable amount, the bracket, the base amount,\n"
    "                             the tax, the after-tax pay (the salary less the tax,\n"
    "                             as shown) and the rates\n"
    "  --gross                    take NET instead of SALARY: print the smallest\n"
    "                             salary in whole cents whose after-tax pay, as shown,\n"
    "                             is at least NET (with --explain, how its tax comes\n"
    "                             about); with --batch, lines are NET<TAB>BASE or NET\n"
    "                             and answers OK<TAB>SALARY\n"
    "  --json                     print the explanation as one JSON object, every\n"
    "                             figure a string with '.' as the decimal point;\n"
    "                             {\"error\":{\"class\":...,\"message\":...}} on standard\n"
    "                             output for a rejected case; with --batch, one object\n"
    "                             a line (JSON Lines)\n"
    "  --schedule                 print the schedule's brackets: limits, rate, base\n"
    "                             amount (with --json, as a schedule file)\n"
    "  --schedule-file FILE       use the progressive schedule in the JSON file FILE\n"
    "                             instead of the built-in one, and its deduction, if it\n"
    "                             gives one, as the default BASE\n"
    "  --batch                    read cases from standard input, one a line:\n"
    "                             SALARY<TAB>BASE or SALARY; answer each with\n"
    "                             OK<TAB>TAX or ERR<TAB>CLASS<TAB>MESSAGE, where\n"
    "                             control characters in MESSAGE are escaped (\\t, \\r,\n"
    "                             \\n, \\\\, \\xHH)\n"
    "  --bracket                  in batch mode, add the bracket (1 for the first)\n"
    "                             as a third column of OK lines: OK<TAB>TAX<TAB>BRACKET\n"
    "                             (with --gross, the bracket of the salary found)\n"
    "  --on DATE                  answer by the law with the official monthly table in\n"
    "                             force on DATE (YYYY-MM or YYYY-MM-DD), in every mode\n"
    "                             above: exact to the fen, amounts with a point and at\n"
    "                             most two decimals, BASE the table's deduction unless\n"
    "                             given; the tax never below zero\n"
    "  --non-resident             with --on: a non-resident's wages of the month, by the\n"
    "                             monthly table and its deduction\n"
    "  --decimal-separator C      use C instead of the locale's decimal separator\n"
    "  --help                     show this help (or a command's) and exit\n"
    "  --version                  show the version and exit\n"
    "\n"
    "The options released before the commands still work: --year [FILE] is\n"
    "'year [FILE]', --employees and --from-january alone are 'year' with them,\n"
    "--bonus AMOUNT --on DATE is 'bonus AMOUNT --on DATE' (and --year --bonus AMOUNT\n"
    "'year --bonus AMOUNT'), --schedules is 'schedules'.\n"
    "\n"
    "A SALARY or BASE that begins with '-' is a number, not an option (taxcalc -800);\n"
    "everything after '--' is an operand. Each option is given at most once, and a\n"
    "mode refuses the options it does not use.\n"
    "\n"
    "Exit status:\n"
    "  0  success; in batch mode, every line was answered with OK\n"
    "  1  a number cannot be read, the salary overflows, or no salary reaches NET;\n"
    "     in batch mode, some line was rejected (every line is still answered);\n"
    "     a line of a year that cannot be used; or reading a file or standard\n"
    "     input, or writing standard output, failed\n"
    "  2  wrong usage, a date that has no table or rule, or a schedule file that\n"
    "     cannot be used\n";

constexpr std::string_view kYearUsage =
    "Usage: taxcalc year [--json] [--from-january | --low-earner] [--gross]\n"
    "                    [--bonus AMOUNT | --settle [--labour AMOUNT]... [--author AMOUNT]...\n"
    "                    [--royalty AMOUNT]...] [FILE...]\n"
    "       taxcalc year --employees [--json | --csv | --xlsx FILE] [--from-january | --low-earner]\n"
    "                    [--sheet NAME] [FILE...]\n"
    "A resident's wages withheld cumulatively over a tax year, by the law in force\n"
    "in that year, exact to the fen; read from FILE or standard input ('-'). Several\n"
    "FILEs (a month's export each, in any order) are read as one.\n"
    "\n"
    "One line a month: YYYY-MM SALARY [SPECIAL [ADDITIONAL [OTHER]]], yuan with at\n"
    "most two decimals and a point: the month's salary, social insurance and\n"
    "housing fund, special additional and other deductions. A file is read as a\n"
    "spreadsheet exports it: CSV (commas, or semicolons where the decimal\n"
    "separator is a comma; quoted cells with a quote inside written twice; a\n"
    "thousands separator only inside a quoted cell, \"30,000\"), tab-separated\n"
    "text (each tab one cell; \"30,000\" unquoted), cells separated by blanks,\n"
    "UTF-8 or GBK, UTF-16 with its mark, lines ended by LF, CRLF or CR, and the\n"
    "spreadsheets' own .xlsx and .ods (the first sheet, or --sheet NAME). Months\n"
    "may be written 2025-01, 2025/1, 2025.01, 202501, 2025年1月 or as a date of the\n"
    "month (2025-01-01). Empty cells count zero; empty rows, byte-order marks and\n"
    "'#' comment lines are skipped. A first row of column names is a header: the\n"
    "columns are then found by name in any order (see taxcalc(1): 姓名/工号,\n"
    "月份, 工资, 社保公积金 or its parts, 专项附加扣除 or its items, 其他扣除,\n"
    "and each employee's 入职月份, 低收入, 从1月起算, 非居民); columns of other\n"
    "names are passed over and named on standard error. The months are\n"
    "consecutive from the first month, which is the month of hire: a month of\n"
    "hire without pay is a line with SALARY 0.\n"
    "\n"
    "Prints one line a month, tab-separated: YYYY-MM, withheld, take-home pay, then\n"
    "since the first month income, deductions, taxable income, rate in percent,\n"
    "quick deduction, tax and tax withheld; then a line 'total' with the year's\n"
    "withholding and take-home pay.\n"
    "\n"
    "  --gross            each line's SALARY is the take-home pay wanted that month:\n"
    "                     each month is answered for the smallest salary in fen\n"
    "                     whose take-home pay (salary - SPECIAL - withheld) is at\n"
    "                     least that, the salary written first (JSON: \"salary\")\n"
    "  --employees        a payroll: each line begins with an employee's KEY; the\n"
    "                     employees' lines may come in any order (sorted by month,\n"
    "                     say), each one's months in order. Each month is answered\n"
    "                     as it is read, KEY first; a line that cannot be used\n"
    "                     refuses that employee's year with KEY<TAB>ERR<TAB>line N:\n"
    "                     PROBLEM; at the end come the totals of each employee\n"
    "                     answered, and on standard error how many were answered\n"
    "                     and refused. Text answers keep keys byte for byte (GBK\n"
    "                     too); JSON needs UTF-8 keys and refuses others\n"
    "  --from-january     count the basic deduction from January for someone whose\n"
    "                     first wages of the year come later, where the law allows\n"
    "  --low-earner       an employee with the same employer every month of the\n"
    "                     year before who earned at most the year's basic deduction\n"
    "                     there: that whole deduction counts from January, so\n"
    "                     nothing is withheld until the year's income passes it;\n"
    "                     where the law allows (with --employees, for everyone\n"
    "                     whose column 低收入 does not say 否); refused for wages\n"
    "                     that begin after January or a hire within the year\n"
    "  --sheet NAME       the sheet of an .xlsx or .ods file to read\n"
    "  --csv              the answers as a table a spreadsheet opens: CSV in UTF-8\n"
    "                     with its mark, a header in the input header's language\n"
    "                     (Chinese or English), a row a month, each employee's\n"
    "                     year in a row 'total' (全年), a refused employee's row with\n"
    "                     the problem last; after an empty row, how many were\n"
    "                     answered and refused and the columns passed over\n"
    "  --xlsx FILE        the same table written to FILE as an .xlsx workbook,\n"
    "                     figures as numbers; nothing on standard output\n"
    "  --bonus AMOUNT     after one person's year, the annual bonus taxed on its own\n"
    "                     against added to the year's wages at the annual\n"
    "                     settlement: lines bonus, bonus_tax, wages_tax, separately,\n"
    "                     combined, cheaper, after_tax, saving,\n"
    "                     take_home_with_bonus, and edge when a bonus at the\n"
    "                     bracket's edge below would leave more after tax\n"
    "  --settle           after one person's year, its annual settlement from the\n"
    "                     year's wages, deductions and withholding, as 'taxcalc\n"
    "                     settle' writes it (in JSON, one object \"settlement\")\n"
    "  --labour AMOUNT, --author AMOUNT, --royalty AMOUNT\n"
    "                     with --settle: a payment of the year for services, an\n"
    "                     author's remuneration or a royalty, its tax prepaid as\n"
    "                     withheld when paid ('taxcalc pay'); each may be given\n"
    "                     again for each payment (two of 3000 withhold 880.00,\n"
    "                     one of 6000 960.00)\n"
    "  --json             one JSON object a line, figures as strings; an error is\n"
    "                     {\"error\":{\"class\":...,\"message\":...}} with \"line\" and\n"
    "                     \"employee\" beside it where they apply\n"
    "  --help             show this help and exit\n";

constexpr std::string_view kBonusUsage =
    "Usage: taxcalc bonus AMOUNT --on DATE [--salary AMOUNT] [--explain | --json]\n"
    "The tax on an annual one-time bonus of AMOUNT yuan taxed on its own, paid on\n"
    "DATE (YYYY-MM or YYYY-MM-DD) while the law allows that, exact to the fen.\n"
    "\n"
    "  --on DATE          the day the bonus is paid\n"
    "  --salary AMOUNT    the month's salary; where the law of the date says so,\n"
    "                     its shortfall below the deduction is taken off the bonus\n"
    "  --explain          show how the tax comes about\n"
    "  --json             the explanation as one JSON object, figures as strings\n"
    "  --help             show this help and exit\n";

constexpr std::string_view kSchedulesUsage =
    "Usage: taxcalc schedules [--json]\n"
    "List the official tables: in force from and to, deduction, method, brackets and\n"
    "sources. With --json, every table and the annual bonus's rules as one object\n"
    "{\"tables\":[...],\"annual_bonus\":[...]}; that is not a schedule file, but each\n"
    "table's \"file\" names the data file it comes from, which is one, and\n"
    "'taxcalc --on DATE --schedule --json' prints the brackets of a date as one.\n"
    "\n"
    "  --json             one JSON object\n"
    "  --help             show this help and exit\n";

constexpr std::string_view kSettleUsage =
    "Usage: taxcalc settle [--explain] [--json] [FILE]\n"
    "The annual settlement of a resident's comprehensive income for a tax year, by\n"
    "the law of that year, exact to the fen; read from FILE or standard input ('-'),\n"
    "one item a line, NAME AMOUNT (blanks, tabs or a comma between; '#' comments):\n"
    "  year YYYY                  the tax year (required)\n"
    "  wages labour author royalty bonus\n"
    "                             the year's wages, remuneration for services,\n"
    "                             author's remuneration, royalties, annual bonus\n"
    "  special additional pension health_insurance other donation\n"
    "                             the year's social insurance and housing fund,\n"
    "                             special additional deductions (serious illness\n"
    "                             included), personal pension, tax-favoured health\n"
    "                             insurance, other deductions and donations\n"
    "  donation_full              donations deducted in full where the State\n"
    "                             Council says so (全额扣除)\n"
    "  reduction withheld         tax reductions, and all tax prepaid for the year\n"
    "Each name at most once; amounts in yuan with at most two decimals.\n"
    "Prints one figure a line, its name first: income, deductions, taxable,\n"
    "rate_percent, quick_deduction, tax, withheld, balance; with a bonus\n"
    "separately, combined and cheaper (the settlement takes the cheaper way); last\n"
    "result<TAB>refund|pay|exempt|none<TAB>AMOUNT (exempt: a balance the law does\n"
    "not ask to be paid).\n"
    "\n"
    "  --explain          add a note for every cap that applied and every exemption\n"
    "  --json             one JSON object with the same names; with --explain, and\n"
    "                     \"explained\": every step as a figure (incomes as counted,\n"
    "                     each deduction as deducted and as given, the tax before\n"
    "                     reductions, the bonus's own tax, why a balance is exempt)\n"
    "  --help             show this help and exit\n";

constexpr std::string_view kLumpSumUsage =
    "Usage: taxcalc severance AMOUNT --exempt LIMIT [--on DATE] [--explain | --json]\n"
    "       taxcalc early-retirement AMOUNT --years N [--on DATE] [--explain | --json]\n"
    "       taxcalc equity AMOUNT --on DATE [--explain | --json]\n"
    "Payments taxed on their own by the annual table in force on DATE (YYYY-MM or\n"
    "YYYY-MM-DD; today when left out, but equity needs it), while the law taxes\n"
    "them so, exact to the fen:\n"
    "  severance          compensation for ending employment: the part above\n"
    "                     LIMIT, the exempt amount (three times the local\n"
    "                     average wage of the year before, as the person gives it)\n"
    "  early-retirement   a lump sum for retiring early, spread over the N whole\n"
    "                     years to the statutory age, each year's share less the\n"
    "                     year's basic deduction taxed, times N\n"
    "  equity             the year's equity incentives, whole\n"
    "\n"
    "  --exempt LIMIT     severance: the exempt amount in yuan\n"
    "  --years N          early retirement: the years to the statutory age, 1 to 60\n"
    "  --on DATE          the day of the payment\n"
    "  --explain          show how the tax comes about\n"
    "  --json             one JSON object, figures as strings\n"
    "  --help             show this help and exit\n";

constexpr std::string_view kPayUsage =
    "Usage: taxcalc pay KIND AMOUNT [--on DATE] [--non-resident] [--earlier AMOUNT]\n"
    "                   [--explain | --json]\n"
    "The tax withheld on one payment of AMOUNT yuan, by the rules in force on DATE\n"
    "(YYYY-MM or YYYY-MM-DD; today when left out), exact to the fen. KIND is\n"
    "labour (remuneration for services, 劳务报酬), author (author's remuneration,\n"
    "稿酬) or royalty (特许权使用费). A resident's expenses are a fixed amount up\n"
    "to a threshold and a share of the payment above it; author's remuneration\n"
    "counts in part; labour has rates of its own by the taxable amount, the others\n"
    "one rate ('taxcalc pay --explain' shows each figure and the rule). A payer's\n"
    "payments of one kind within a month are one payment: --earlier gives the sum\n"
    "the same payer paid of KIND earlier in the month, and the tax withheld now is\n"
    "the month's sum's tax less the tax of the earlier sum, withheld on them.\n"
    "\n"
    "  --on DATE          the day of the payment\n"
    "  --non-resident     a non-resident: a share of the payment by the monthly table\n"
    "  --earlier AMOUNT   the same payer's payments of KIND earlier in the month\n"
    "  --explain          show how the tax comes about\n"
    "  --json             the explanation as one JSON object, figures as strings\n"
    "  --help             show this help and exit\n";

constexpr std::string_view kIncomeUsage =
    "Usage: taxcalc income KIND AMOUNT [--on DATE] [--taxes AMOUNT] [--repairs AMOUNT]\n"
    "                      [--housing] [--listed --held DAYS] [--cost AMOUNT]\n"
    "                      [--explain | --json]\n"
    "The tax on one payment of a classified income, each taxed on its own by the\n"
    "rules in force on DATE (YYYY-MM or YYYY-MM-DD; today when left out), exact to\n"
    "the fen: the taxable amount and the tax each half up to the fen. KIND is\n"
    "  interest     interest (利息), 20% of the amount\n"
    "  dividend     dividends (股息、红利), 20% of the amount; of shares of a listed\n"
    "               company, of the share counted by the days held: all within\n"
    "               30 days, half within 365, none beyond\n"
    "  rent         a month's rent (财产租赁): less the taxes paid on the letting\n"
    "               and the month's repairs (at most 800 count), what is left less\n"
    "               800 when at most 4000, else less 20%; at 20%, a home at 10%\n"
    "  transfer     a transfer of property (财产转让): the price less its original\n"
    "               value and reasonable costs, at 20%\n"
    "  incidental   prizes and winnings (偶然所得), 20% of the amount\n"
    "\n"
    "  --on DATE          the day of the payment\n"
    "  --taxes AMOUNT     rent: the taxes paid on the letting that month\n"
    "  --repairs AMOUNT   rent: the repairs borne that month\n"
    "  --housing          rent: a person's letting of a home, at its own rate\n"
    "  --listed           dividend: of shares of a listed company; with --held\n"
    "  --held DAYS        the days the listed shares were held, from the day they\n"
    "                     were bought to the day before they were sold\n"
    "  --cost AMOUNT      transfer: the original value and reasonable costs\n"
    "  --explain          show how the tax comes about\n"
    "  --json             the explanation as one JSON object, figures as strings\n"
    "  --help             show this help and exit\n"
    "\n"
    "  taxcalc income rent 3000 --on 2025-05-01                  440.00\n"
    "  taxcalc income dividend 10000 --listed --held 200         1000.00\n";

constexpr std::string_view kBusinessUsage =
    "Usage: taxcalc business TAXABLE --year YYYY [--individual-business]\n"
    "                        [--other-reduction AMOUNT] [--explain | --json]\n"
    "The tax on a year's business income (经营所得): TAXABLE is the year's taxable\n"
    "income, after costs, losses and the deductions taken there, taxed by the\n"
    "business table in force over the year (from 2019: 5% to 30000, 10% to 90000,\n"
    "20% to 300000, 30% to 500000, 35% above), half up to the fen. A year in which\n"
    "the table changed (2011, 2018) is not answered.\n"
    "\n"
    "  --year YYYY            the tax year\n"
    "  --individual-business  an individual business (个体工商户): in the years of\n"
    "                         the halving, the tax of the part up to its limit\n"
    "                         (2021-2022 1000000, 2023-2027 2000000) is halved\n"
    "  --other-reduction AMOUNT  the year's tax reductions of other rules: taken\n"
    "                         off the tax, and their share of the halved part off\n"
    "                         the halving's base\n"
    "  --explain              show the bracket, the tax, the reduction\n"
    "  --json                 the explanation as one JSON object, figures as strings\n"
    "  --help                 show this help and exit\n"
    "\n"
    "  taxcalc business 300000 --year 2024                        49500.00\n"
    "  taxcalc business 300000 --year 2024 --individual-business  24750.00\n";

constexpr std::string_view kVersion = "taxcalc " TAX_VERSION "\n";

// The modes, each a bit, so that an option names the modes it goes with.
enum Mode : unsigned {
    kCalc = 1U << 0,  // the calculator's arithmetic
    kYear = 1U << 1,
    kBonus = 1U << 2,
    kSchedules = 1U << 3,
    kPay = 1U << 4,
    kSettle = 1U << 5,
    kSeverance = 1U << 6,
    kEarlyRetirement = 1U << 7,
    kEquity = 1U << 8,
    kAnswer = 1U << 9,
    kIncome = 1U << 10,
    kBusiness = 1U << 11,
};
constexpr unsigned kLumpSums = kSeverance | kEarlyRetirement | kEquity;
constexpr unsigned kEveryMode =
    kCalc | kYear | kBonus | kSchedules | kPay | kSettle | kLumpSums | kIncome | kBusiness;

// Each mode's handler: the arguments read, the answer written; its exit
// status.
struct Options;
int RunCalc(const Options& options);
int RunYear(const Options& options);
int RunBonus(const Options& options);
int RunSchedules(const Options& options);
int RunPay(const Options& options);
int RunSettle(const Options& options);
int RunLumpSum(const Options& options);
int RunIncome(const Options& options);
int RunBusiness(const Options& options);
int RunAnswer(const Options& options);

struct ModeName {
    Mode mode;
    std::string_view command;  // empty for the calculator's arithmetic
    std::string_view shown;    // how messages name it
    std::string_view usage;
    int (*run)(const Options& options);
};
constexpr ModeName kModes[] = {
    {kCalc, "", "taxcalc SALARY", kUsage, RunCalc},
    {kYear, "year", "taxcalc year", kYearUsage, RunYear},
    {kBonus, "bonus", "taxcalc bonus", kBonusUsage, RunBonus},
    {kSchedules, "schedules", "taxcalc schedules", kSchedulesUsage, RunSchedules},
    {kPay, "pay", "taxcalc pay", kPayUsage, RunPay},
    {kSettle, "settle", "taxcalc settle", kSettleUsage, RunSettle},
    {kSeverance, "severance", "taxcalc severance", kLumpSumUsage, RunLumpSum},
    {kEarlyRetirement, "early-retirement", "taxcalc early-retirement", kLumpSumUsage, RunLumpSum},
    {kEquity, "equity", "taxcalc equity", kLumpSumUsage, RunLumpSum},
    {kIncome, "income", "taxcalc income", kIncomeUsage, RunIncome},
    {kBusiness, "business", "taxcalc business", kBusinessUsage, RunBusiness},
    {kAnswer, "answer", "taxcalc answer", {}, RunAnswer},  // its help is made from the engine's table
};

const ModeName& NameOf(Mode mode) {
    for (const ModeName& name : kModes) {
        if (name.mode == mode) return name;
    }
    return kModes[0];
}

// Every option: the value it takes (empty for none) and the modes that use
// it. The released flags --year and --schedules name a mode, and --bonus
// without --year is the bonus's AMOUNT.
// Whether an option may be given more than once, each time one more value
// (one payment each).
enum class Repeat { kOnce, kEachAValue };

struct OptionRow {
    std::string_view name;
    std::string_view needs;  // "a date"; empty for a flag
    unsigned modes;
    Repeat repeat = Repeat::kOnce;
};
constexpr OptionRow kOptionTable[] = {
    {"--explain", "", kCalc | kBonus | kPay | kSettle | kLumpSums | kIncome | kBusiness},
    {"--gross", "", kCalc | kYear},
    {"--json", "", kEveryMode},
    {"--exempt", "an amount", kSeverance},
    {"--years", "a number of years", kEarlyRetirement},
    {"--schedule", "", kCalc},
    {"--schedule-file", "a file name", kCalc},
    {"--batch", "", kCalc},
    {"--bracket", "", kCalc},
    {"--on", "a date", kCalc | kBonus | kPay | kLumpSums | kIncome},
    {"--taxes", "an amount", kIncome},
    {"--repairs", "an amount", kIncome},
    {"--housing", "", kIncome},
    {"--listed", "", kIncome},
    {"--held", "a number of days", kIncome},
    {"--cost", "an amount", kIncome},
    {"--individual-business", "", kBusiness},
    {"--other-reduction", "an amount", kBusiness},
    {"--non-resident", "", kCalc | kPay},
    {"--earlier", "an amount", kPay},
    {"--decimal-separator", "a character", kCalc},
    {"--employees", "", kYear},
    {"--sheet", "a name", kYear},
    {"--csv", "", kYear},
    {"--xlsx", "a file name", kYear},
    {"--from-january", "", kYear},
    {"--low-earner", "", kYear},
    {"--settle", "", kYear},
    {"--labour", "an amount", kYear, Repeat::kEachAValue},
    {"--author", "an amount", kYear, Repeat::kEachAValue},
    {"--royalty", "an amount", kYear, Repeat::kEachAValue},
    {"--bonus", "an amount", kYear},
    {"--salary", "an amount", kBonus},
    {"--year", "", kYear},
    // The business command's tax year; elsewhere the released flag above.
    {"--year", "a year", kBusiness},
    {"--schedules", "", kSchedules},
    {"--help", "", kEveryMode | kAnswer},
    {"--version", "", kEveryMode | kAnswer},
};

// Options that do not go together, or one that needs another, each with
// what is said; checked in this order once the arguments are read, before
// the mode's handler reads any value.
struct Combination {
    unsigned modes;
    bool needs;  // option needs other; else the two exclude each other
    std::string_view option;
    std::string_view other;
    std::string_view problem;
};
constexpr std::string_view kOneForm = "--json, --csv and --xlsx are three forms of the answers; give one";
constexpr std::string_view kTableOnly =
    "--csv and --xlsx give the months' table; the bonus and the settlement are answered as text or JSON";
constexpr Combination kCombinations[] = {
    {kYear, false, "--from-january", "--low-earner",
     "--from-january and --low-earner are two ways of counting the deduction; give one"},
    {kYear, false, "--gross", "--employees", "--gross is for one person's year, not --employees"},
    {kYear, false, "--settle", "--employees", "--settle is for one person's year, not --employees"},
    {kYear, false, "--settle", "--bonus",
     "--settle takes the year's wages and payments; for a bonus too, give it to 'taxcalc settle'"},
    {kYear, true, "--labour", "--settle", "--labour goes with --settle"},
    {kYear, true, "--author", "--settle", "--author goes with --settle"},
    {kYear, true, "--royalty", "--settle", "--royalty goes with --settle"},
    {kYear, false, "--bonus", "--employees", "--bonus is for one person's year, not --employees"},
    {kYear, false, "--json", "--csv", kOneForm},
    {kYear, false, "--json", "--xlsx", kOneForm},
    {kYear, false, "--csv", "--xlsx", kOneForm},
    {kYear, false, "--csv", "--bonus", kTableOnly},
    {kYear, false, "--csv", "--settle", kTableOnly},
    {kYear, false, "--xlsx", "--bonus", kTableOnly},
    {kYear, false, "--xlsx", "--settle", kTableOnly},
    {kIncome, true, "--held", "--listed",
     "--held goes with --listed: the days held count for a listed company's shares"},
    {kIncome, true, "--listed", "--held", "--listed needs the days the shares were held: --held DAYS"},
};

struct Options {
    Mode mode = kCalc;
    bool command_given = false;  // a COMMAND, not the released flags
    // Each option given, with its value (empty for a flag), in the order given.
    std::vector<std::pair<const OptionRow*, std::string_view>> given;
    std::vector<std::string_view> operands;

    bool Has(std::string_view name) const {
        for (const auto& [row, value] : given) {
            if (row->name == name) return true;
        }
        return false;
    }
    // Every value of an option that may be repeated, in order.
    std::vector<std::string_view> Values(std::string_view name) const {
        std::vector<std::string_view> values;
        for (const auto& [row, value] : given) {
            if (row->name == name) values.push_back(value);
        }
        return values;
    }
    std::optional<std::string_view> Value(std::string_view name) const {
        for (const auto& [row, value] : given) {
            if (row->name == name) return value;
        }
        return std::nullopt;
    }
    void Drop(std::string_view name) {
        std::erase_if(given, [&](const auto& option) { return option.first->name == name; });
    }
};

// The first combination of options the mode does not take, or none.
std::string_view CombinationProblem(const Options& options) {
    for (const Combination& c : kCombinations) {
        if ((c.modes & options.mode) == 0 || !options.Has(c.option)) continue;
        if (options.Has(c.other) != c.needs) return c.problem;
    }
    return {};
}

// Whether answers, errors included, are JSON: asked for and known as soon
// as the arguments are read.
bool g_json = false;
// A message on standard error, its control bytes escaped as batch mode
// escapes them, so that no text from the command line reaches the terminal
// raw; if even that fails there is nobody to tell.
void Complain(std::string_view problem) {
    std::string line = "taxcalc: ";
    cli::AppendEscaped(problem, line);
    line += '\n';
    (void)cli::WriteAll(STDERR_FILENO, line);
}

// The command whose help a usage error points to.
std::string_view g_help_command = "taxcalc";

// The line after a complaint that points to the help.
void HintAtHelp() {
    const std::string hint = "Try '" + std::string(g_help_command) + " --help' for more information.\n";
    (void)cli::WriteAll(STDERR_FILENO, hint);
}

// With --json, the error as JSON on standard output too, for the program
// that reads it; members: what goes beside "error" ("line":3,).
void JsonError(std::string_view class_name, std::string_view message, std::string_view members = {}) {
    if (!g_json) return;
    std::string json;
    cli::AppendJsonError(class_name, message, json);
    json.insert(1, members);
    json += '\n';
    (void)cli::WriteAll(STDOUT_FILENO, json);
}

// The error classes of JSON errors besides the arithmetic's.
constexpr std::string_view kUsageClass = "EUsage";
constexpr std::string_view kNoRuleClass = "ENoRule";
constexpr std::string_view kAmountClass = "EAmount";
constexpr std::string_view kFileClass = "EFile";
constexpr std::string_view kScheduleFileClass = "EScheduleFile";

int UsageError(std::string_view problem, std::string_view class_name = kUsageClass) {
    Complain(problem);
    HintAtHelp();
    JsonError(class_name, problem);
    return kExitUsage;
}

int StreamError(std::string_view stream, int error_number) {
    const std::string problem = std::string(stream) + ": " + std::strerror(error_number);
    Complain(problem);
    JsonError(kFileClass, problem);
    return kExitFailure;
}

// The whole answer of a single-shot mode, written at once and checked.
int PrintResult(std::string_view text) {
    if (!cli::WriteAll(STDOUT_FILENO, text)) return StreamError("standard output", errno);
    return kExitOk;
}

// Options are long options only, so that "-800" is read as a salary.
bool IsOption(std::string_view arg) { return arg.size() > 2 && arg.substr(0, 2) == "--"; }

// The option's row for the mode, where a name has a row for it; else its
// first row.
const OptionRow* FindOption(std::string_view name, unsigned mode = 0) {
    const OptionRow* first = nullptr;
    for (const OptionRow& row : kOptionTable) {
        if (row.name != name) continue;
        if ((row.modes & mode) != 0) return &row;
        if (first == nullptr) first = &row;
    }
    return first;
}

// The commands, for a message: ": the commands are year, bonus, ...".
std::string CommandList() {
    std::string list;
    for (const ModeName& name : kModes) {
        if (name.command.empty()) continue;
        list += (list.empty() ? ": the commands are " : ", ") + std::string(name.command);
    }
    return list;
}

// Which modes an option goes with, for the message that refuses it.
std::string ModesOf(unsigned modes) {
    std::vector<std::string> names;
    for (const ModeName& name : kModes) {
        if ((modes & name.mode) != 0) names.push_back("'" + std::string(name.shown) + "'");
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

// The mode the released flags name, for a command line without a COMMAND.
void ChooseModeByFlags(Options& options) {
    if (options.Has("--year") || options.Has("--employees") || options.Has("--from-january")) {
        options.mode = kYear;
        options.Drop("--year");
    } else if (options.Has("--schedules")) {
        options.mode = kSchedules;
        options.Drop("--schedules");
    } else if (const auto amount = options.Value("--bonus")) {
        // The bonus's AMOUNT, first among the operands; any other operand
        // is refused with the bonus's usage.
        options.mode = kBonus;
        options.operands.insert(options.operands.begin(), *amount);
        options.Drop("--bonus");
    }
}

// The number of single-letter edits (insert, delete, replace, swap two
// neighbours) that make one word another: "yaer" is one from "year".
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// The command a word that is no number was most likely meant to be: one or
// two letters off ("yaer", "setle"); none for other words, which are read
// as a salary as they always were ("abc" is no valid number).
std::optional<std::string_view> MeantCommand(std::string_view word) {
    constexpr std::size_t kLongestWord = 32;
    if (word.size() < 3 || word.size() > kLongestWord || word.front() < 'a' || word.front() > 'z')
        return std::nullopt;
    for (const char c : word) {
        if (!((c >= 'a' && c <= 'z') || c == '-')) return std::nullopt;
    }
    std::optional<std::string_view> best;
    std::size_t best_distance = word.size() <= 4 ? 2 : 3;  // at most 1, or 2 for longer words
    for (const ModeName& name : kModes) {
        if (name.command.empty()) continue;
        const std::size_t distance = EditDistance(word, name.command);
        if (distance < best_distance) {
            best_distance = distance;
            best = name.command;
        }
    }
    return best;
}

// Returns the usage problem, or the empty text when the arguments are fine.
std::string ParseArguments(int argc, char** argv, Options& options) {
    // JSON errors from the first problem on, wherever --json stands.
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        if (std::string_view(argv[i]) == "--json") g_json = true;
    }
    int first = 1;
    // "taxcalc help [COMMAND]": the command's help.
    if (argc > 1 && std::string_view(argv[1]) == "help") {
        options.given.emplace_back(FindOption("--help"), std::string_view());
        if (argc > 2) {
            for (const ModeName& name : kModes) {
                if (!name.command.empty() && argv[2] == name.command) {
                    options.mode = name.mode;
                    options.command_given = true;
                }
            }
            if (!options.command_given)
                return "'" + std::string(argv[2]) + "' is not a command" + CommandList();
        }
        return {};
    }
    if (argc > 1) {
        for (const ModeName& name : kModes) {
            if (!name.command.empty() && argv[1] == name.command) {
                options.mode = name.mode;
                options.command_given = true;
                first = 2;
            }
        }
    }
    if (first == 1 && argc > 1) {
        if (const auto meant = MeantCommand(argv[1])) {
            return "'" + std::string(argv[1]) + "' is not a command; did you mean '" + std::string(*meant) +
                   "'?";
        }
    }
    bool options_ended = false;
    for (int i = first; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_ended || !IsOption(arg)) {
            if (!options_ended && arg == "--") {
                options_ended = true;
            } else {
                options.operands.push_back(arg);
            }
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string_view> inline_value;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inline_value = arg.substr(eq + 1);
        }
        const OptionRow* row = FindOption(name, options.command_given ? options.mode : 0U);
        if (row == nullptr) return "unknown option '" + std::string(arg) + "'";
        if (options.Has(row->name) && row->repeat == Repeat::kOnce)
            return "option '" + std::string(name) + "' is given twice";
        std::string_view value;
        if (row->needs.empty()) {
            if (inline_value) return "option '" + std::string(name) + "' takes no value";
        } else if (inline_value) {
            value = *inline_value;
        } else if (i + 1 < argc && !IsOption(argv[i + 1]) && std::string_view(argv[i + 1]) != "--") {
            value = argv[++i];
        } else {
            // The next argument is an option of its own, not this one's value.
            return "option '" + std::string(name) + "' needs " + std::string(row->needs);
        }
        options.given.emplace_back(row, value);
        if (row->name == "--json") g_json = true;
    }
    if (!options.command_given) ChooseModeByFlags(options);
    // --help and --version answer whatever else is given.
    if (options.Has("--help") || options.Has("--version")) return {};
    for (const auto& [row, value] : options.given) {
        if ((row->modes & options.mode) != 0) continue;
        // Every mode the name goes with, where it has a row for more than one.
        unsigned modes = 0;
        for (const OptionRow& other : kOptionTable) {
            if (other.name == row->name) modes |= other.modes;
        }
        return "option '" + std::string(row->name) + "' does not go with '" +
               std::string(NameOf(options.mode).shown) + "'; it goes with " + ModesOf(modes);
    }
    return {};
}

// The decimal separator of --decimal-separator, or the problem.
std::string ReadSeparator(std::string_view value, std::optional<char>& separator) {
    if (value.size() != 1 || !calc::IsUsableDecimalSeparator(value[0])) {
        return "'" + std::string(value) +
               "' cannot be the decimal separator: give one printable ASCII character "
               "that is not a digit, sign, blank, 'e' or 'E'";
    }
    separator = value[0];
    return {};
}

// An operand such as "-h" or "-v" that was meant as an option.
bool LooksLikeAShortOption(std::string_view text) {
    return text.size() >= 2 && text[0] == '-' &&
           ((text[1] >= 'a' && text[1] <= 'z') || (text[1] >= 'A' && text[1] <= 'Z'));
}
int RunSingle(const Options& options, const cli::CaseSettings& settings, std::string_view note) {
    const std::string_view first = options.operands[0];
    const std::string_view base = options.operands.size() > 1 ? options.operands[1] : settings.default_base;
    const auto [outcome, salary_found] = cli::WorkOutCase(first, base, settings);
    if (outcome.failure) {
        const std::string message = messages::FailureMessage(outcome.failure);
        if (settings.json) {
            std::string json;
            cli::AppendJsonError(messages::FailureClassName(outcome.failure.failure), message, json);
            json += '\n';
            const int status = PrintResult(json);
            return status == kExitOk ? kExitFailure : status;
        }
        Complain(message);
        if (LooksLikeAShortOption(outcome.failure.text)) HintAtHelp();
        return kExitFailure;
    }
    const calc::TaxWorking& working = outcome.working;
    if (settings.json || options.Has("--explain")) {
        const cli::Explainer explainer(settings.schedule, settings.OutputFormat());
        cli::Explanation explanation;
        explainer.Explain(working, salary_found, explanation);
        if (!settings.json) return PrintResult(cli::PlainExplanation(explanation) + std::string(note));
        std::string json;
        cli::AppendJsonExplanation(explanation, json);
        return PrintResult(json + "\n");
    }
    if (salary_found) return PrintResult(*salary_found + "\n");
    return PrintResult(calc::WriteGeneralNumber(working.tax, settings.format) + "\n");
}

// A batch's exit status: a failed read or write, some line refused, or
// every line answered.
int BatchExit(const cli::BatchOutcome& outcome) {
    switch (outcome.failure) {
        case cli::BatchOutcome::Failure::kRead:
            return StreamError("standard input", outcome.error_number);
        case cli::BatchOutcome::Failure::kWrite:
            return StreamError("standard output", outcome.error_number);
        case cli::BatchOutcome::Failure::kNone:
            break;
    }
    return outcome.rejected ? kExitFailure : kExitOk;
}

// The mode combinations of the calculator's arithmetic that make no sense,
// told before any file is read.
std::string CalcUsageProblem(const Options& o) {
    const bool gross = o.Has("--gross");
    if (o.Has("--on") && o.Has("--schedule-file")) {
        return "--on chooses an official table; it does not go with --schedule-file";
    }
    if (o.Has("--non-resident") && !o.Has("--on")) {
        return "--non-resident answers by the law: give the month with --on DATE";
    }
    if (o.Has("--on") && o.Has("--decimal-separator")) {
        return "--on answers by the law, in yuan with a point; it does not go with --decimal-separator";
    }
    if (o.Has("--schedule")) {
        if (o.Has("--batch") || gross || o.Has("--explain") || o.Has("--bracket") || !o.operands.empty()) {
            return "--schedule takes no SALARY or BASE and goes only with --json";
        }
        return {};
    }
    if (o.Has("--batch")) {
        if (!o.operands.empty())
            return gross ? "--batch takes no NET or BASE" : "--batch takes no SALARY or BASE";
        if (o.Has("--explain")) return "--explain is for a single SALARY, not --batch";
        if (o.Has("--bracket") && o.Has("--json"))
            return "--json carries the bracket already; drop --bracket";
        return {};
    }
    if (o.Has("--bracket")) return "--bracket is for --batch";
    if (o.operands.empty()) return gross ? "missing NET" : "missing SALARY";
    if (o.operands.size() > 2) {
        return gross ? "too many operands: give NET and at most BASE"
                     : "too many operands: give SALARY and at most BASE";
    }
    return {};
}

// The date of --on, or the usage error's exit status.
std::optional<law::Date> ReadOnDate(std::string_view text, int& status) {
    const auto date = law::ReadDate(text);
    if (!date) status = UsageError(answers::DateProblemMessage(text));
    return date;
}

// A month's wages under the table in force on a date, by the law: in fen,
// with a point, never negative.
int RunLawMonth(const Options& options, law::Date on, const law::LawTable& table) {
    cli::LawMonthSettings settings;
    settings.on = on;
    settings.table = &table;
    settings.gross = options.Has("--gross");
    settings.bracket = options.Has("--bracket");
    settings.json = options.Has("--json");
    if (options.Has("--batch")) {
        return BatchExit(cli::RunLawBatch(STDIN_FILENO, STDOUT_FILENO, settings));
    }
    const std::optional<std::string_view> base =
        options.operands.size() > 1 ? std::optional(options.operands[1]) : std::nullopt;
    const cli::LawMonthCase c = cli::WorkOutLawMonth(options.operands[0], base, settings);
    if (!c.month) {
        Complain(c.message);
        if (LooksLikeAShortOption(options.operands[0])) HintAtHelp();
        JsonError(c.failure_class, c.message);
        return kExitFailure;
    }
    const cli::MonthForm form = settings.json              ? cli::MonthForm::kJson
                                : options.Has("--explain") ? cli::MonthForm::kExplain
                                                           : cli::MonthForm::kResult;
    return PrintResult(cli::LawMonthAnswer(*c.month, settings, form));
}

// The input of a command that reads one: its FILE, or standard input when
// it names none or "-"; a file is closed when done with.
class Input {
public:
    explicit Input(const Options& options, std::size_t operand = 0) {
        if (options.operands.size() <= operand || options.operands[operand] == "-") return;
        name_ = std::string(options.operands[operand]);
        fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) open_error_ = errno;
    }
    ~Input() {
        if (fd_ > STDIN_FILENO) ::close(fd_);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    bool Opened() const { return fd_ >= 0; }
    int OpenError() const { return open_error_; }
    int Fd() const { return fd_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_ = "standard input";
    int fd_ = STDIN_FILENO;
    int open_error_ = 0;
};

int RunCalc(const Options& options) {
    if (const std::string problem = CalcUsageProblem(options); !problem.empty()) return UsageError(problem);
    cli::CaseSettings settings;
    if (const auto separator = options.Value("--decimal-separator")) {
        std::optional<char> chosen;
        if (const std::string problem = ReadSeparator(*separator, chosen); !problem.empty()) {
            return UsageError(problem);
        }
        settings.format.decimal_separator = *chosen;
    } else {
        settings.format.decimal_separator = user_locale::DecimalSeparator();
    }
    settings.bracket = options.Has("--bracket");
    settings.gross = options.Has("--gross");
    settings.json = options.Has("--json");

    // A table by date: its brackets as the schedule, its deduction as the
    // default base, and the window's own arithmetic.
    cli::ScheduleFile dated;
    std::string note;
    if (const auto on_text = options.Value("--on")) {
        int status = kExitOk;
        const auto on = ReadOnDate(*on_text, status);
        if (!on) return status;
        const law::LawTable* table = law::TableInForce(*on, law::Method::kMonthly);
        if (table == nullptr) {
            return UsageError(answers::NoMonthlyTableMessage(*on), kNoRuleClass);
        }
        // A non-resident's wages are taxed by the monthly table a month at a
        // time; a resident's only before cumulative withholding began.
        if (options.Has("--non-resident") && law::TableInForce(*on, law::Method::kCumulative) == nullptr) {
            return UsageError(
                answers::WagesAlikeMessage(*on, "give --on DATE alone, with BASE the whole deduction"),
                kNoRuleClass);
        }
        if (!options.Has("--schedule")) return RunLawMonth(options, *on, *table);
        dated = cli::OfficialSchedule(*table);
        note = cli::OnDateNote(*on, *table);
    }
    cli::ScheduleFile file;
    if (const auto path = options.Value("--schedule-file")) {
        if (std::string problem = cli::ReadScheduleFile(*path, file); !problem.empty()) {
            Complain(problem);
            JsonError(kScheduleFileClass, problem);
            return kExitUsage;
        }
    }
    const cli::ScheduleFile& chosen = options.Has("--schedule-file") ? file : dated;
    if (!chosen.brackets.empty()) settings.schedule = chosen.View();
    if (!chosen.deduction.empty()) settings.default_base = chosen.deduction;

    if (options.Has("--schedule")) {
        return PrintResult(settings.json ? cli::ScheduleJson(settings.schedule) + "\n"
                                         : cli::ScheduleTable(settings.schedule, settings.format));
    }
    if (options.Has("--batch")) return BatchExit(cli::RunBatch(STDIN_FILENO, STDOUT_FILENO, settings));
    return RunSingle(options, settings, note);
}

// An amount given on the command line, or the failure's exit status.
std::optional<law::Fen> ReadOptionAmount(std::string_view what, std::string_view text, int& status) {
    const law::AmountRead read = law::ReadYuan(text);
    if (read.problem == law::AmountProblem::kNone) return read.fen;
    const std::string problem = std::string(what) + ": " + answers::AmountProblemMessage(read.problem, text);
    Complain(problem);
    JsonError(kAmountClass, problem);
    status = kExitFailure;
    return std::nullopt;
}

// An amount option that is zero when left out, or the failure's exit status.
std::optional<law::Fen> ReadAmountOrZero(const Options& options, std::string_view name, int& status) {
    const auto text = options.Value(name);
    return text ? ReadOptionAmount(name, *text, status) : std::optional<law::Fen>(0);
}

int RunYear(const Options& options) {
    cli::YearSettings settings;
    settings.employees = options.Has("--employees");
    settings.json = options.Has("--json");
    settings.count = options.Has("--from-january") ? law::DeductionCount::kFromJanuary
                     : options.Has("--low-earner") ? law::DeductionCount::kLowEarner
                                                   : law::DeductionCount::kFromFirstMonth;
    settings.take_home = options.Has("--gross");
    settings.settle = options.Has("--settle");
    // The year's other comprehensive incomes, for its settlement.
    // Each one a payment, withheld on as it was paid.
    for (const auto& [name, field] : {std::pair{"--labour", &law::YearPayments::labour},
                                      std::pair{"--author", &law::YearPayments::author},
                                      std::pair{"--royalty", &law::YearPayments::royalty}}) {
        for (const std::string_view text : options.Values(name)) {
            int status = kExitOk;
            const auto amount = ReadOptionAmount(name, text, status);
            if (!amount) return status;
            (settings.payments.*field).push_back(*amount);
        }
    }
    if (const auto bonus = options.Value("--bonus")) {
        int status = kExitOk;
        settings.bonus = ReadOptionAmount("--bonus", *bonus, status);
        if (!settings.bonus) return status;
    }
    if (const auto sheet = options.Value("--sheet")) settings.sheet = std::string(*sheet);
    settings.csv = options.Has("--csv");
    settings.chinese = user_locale::MessagesInChinese();
    if (const auto xlsx = options.Value("--xlsx")) settings.xlsx = std::string(*xlsx);
    // Several files are one payroll (a month's export each) or one year.
    std::vector<std::unique_ptr<Input>> files;
    std::vector<cli::YearInput> inputs;
    const std::size_t count = std::max<std::size_t>(options.operands.size(), 1);
    for (std::size_t i = 0; i < count; ++i) {
        files.push_back(std::make_unique<Input>(options, i));
        if (!files.back()->Opened()) return StreamError(files.back()->Name(), files.back()->OpenError());
        inputs.push_back({files.back()->Fd(), files.back()->Name()});
    }
    const std::string name =
        inputs.size() == 1 ? inputs.front().name : std::to_string(inputs.size()) + " files";
    const cli::YearOutcome outcome = cli::RunYear(inputs, STDOUT_FILENO, settings);
    switch (outcome.failure) {
        case cli::YearOutcome::Failure::kRead:
        case cli::YearOutcome::Failure::kWrite:
            return StreamError(outcome.failed_file, outcome.error_number);
        case cli::YearOutcome::Failure::kFile:
            Complain(outcome.file_problem);
            JsonError(answers::kInputFileClass, outcome.file_problem);
            return kExitFailure;
        case cli::YearOutcome::Failure::kNone:
            break;
    }
    if (!outcome.ignored_columns.empty()) {
        std::string names;
        for (const std::string& column : outcome.ignored_columns)
            names += (names.empty() ? "" : ", ") + column;
        Complain(name + ": columns passed over: " + names);
    }
    if (settings.employees) {
        // A refusal among many answers is easy to miss: the count is told
        // where the answers are not.
        const std::size_t answered = outcome.employees_answered;
        Complain(name + ": " + std::to_string(answered) + (answered == 1 ? " employee" : " employees") +
                 " answered, " + std::to_string(outcome.employees_refused) + " refused");
    } else if (!outcome.problem.empty()) {
        const std::string file = outcome.problem_file.empty() ? name : outcome.problem_file;
        const std::string line =
            outcome.problem_line == 0 ? std::string() : "line " + std::to_string(outcome.problem_line) + ": ";
        Complain(file + ": " + line + outcome.problem);
        JsonError(answers::kInputLineClass, outcome.problem,
                  outcome.problem_line == 0 ? std::string()
                                            : "\"line\":" + std::to_string(outcome.problem_line) + ",");
    }
    return outcome.rejected ? kExitFailure : kExitOk;
}

int RunBonus(const Options& options) {
    const std::string_view what = options.command_given ? "AMOUNT" : "--bonus";
    if (options.operands.size() != 1) {
        return UsageError(options.operands.empty()
                              ? "missing AMOUNT"
                              : "'taxcalc bonus' takes one AMOUNT and no SALARY or BASE");
    }
    const auto on_text = options.Value("--on");
    if (!on_text) return UsageError("the bonus needs the date it is paid: --on DATE");
    int status = kExitOk;
    const auto paid = ReadOnDate(*on_text, status);
    if (!paid) return status;
    const auto bonus = ReadOptionAmount(what, options.operands[0], status);
    if (!bonus) return status;
    std::optional<law::Fen> salary;
    if (const auto salary_text = options.Value("--salary")) {
        salary = ReadOptionAmount("--salary", *salary_text, status);
        if (!salary) return status;
    }
    const law::BonusTax tax = law::TaxBonus(*paid, *bonus, salary);
    if (tax.problem != law::BonusProblem::kNone) {
        return UsageError(answers::BonusRuleMessage(*paid), kNoRuleClass);
    }
    // JSON carries the explanation, as in the calculator's mode.
    const cli::BonusForm form = options.Has("--json")      ? cli::BonusForm::kJson
                                : options.Has("--explain") ? cli::BonusForm::kExplain
                                                           : cli::BonusForm::kTax;
    return PrintResult(cli::BonusAnswer(*paid, tax, form));
}

// How one answer is printed: the figure alone, --explain's steps, or
// --json's object (which carries the steps too).
cli::MonthForm FormOf(const Options& options) {
    return options.Has("--json")      ? cli::MonthForm::kJson
           : options.Has("--explain") ? cli::MonthForm::kExplain
                                      : cli::MonthForm::kResult;
}

// The day of a payment: --on's, or today; or the usage error's exit status.
std::optional<law::Date> DayOfPayment(const Options& options, int& status) {
    const auto on_text = options.Value("--on");
    return on_text ? ReadOnDate(*on_text, status) : law::Today();
}

int RunPay(const Options& options) {
    if (options.operands.size() != 2) return UsageError("'taxcalc pay' takes KIND and AMOUNT");
    int status = kExitOk;
    const auto day = DayOfPayment(options, status);
    if (!day) return status;
    const law::Date paid = *day;
    const auto amount = ReadOptionAmount("AMOUNT", options.operands[1], status);
    if (!amount) return status;
    const law::Residence residence =
        options.Has("--non-resident") ? law::Residence::kNonResident : law::Residence::kResident;
    const auto earlier = ReadAmountOrZero(options, "--earlier", status);
    if (!earlier) return status;
    const law::PaymentTax tax =
        law::TaxPaymentInMonth(options.operands[0], *earlier, *amount, paid, residence);
    switch (tax.problem) {
        case law::PaymentProblem::kUnknownKind:
            return UsageError(answers::PaymentProblemMessage(tax, paid, options.operands[0]));
        case law::PaymentProblem::kNoRule:
        case law::PaymentProblem::kNoTable:
            return UsageError(answers::PaymentProblemMessage(tax, paid, options.operands[0]), kNoRuleClass);
        case law::PaymentProblem::kNone:
            break;
    }
    return PrintResult(cli::PaymentAnswer(paid, tax, FormOf(options)));
}

// A command line's name as the law's data and the engine's table write it,
// with '_' for '-' (early-retirement -> early_retirement).
std::string Underscored(std::string_view name) {
    std::string written(name);
    std::replace(written.begin(), written.end(), '-', '_');
    return written;
}

// A whole number given to option (--held), within the limits of its input
// in the engine's table (held), which a request of the command has too;
// or the usage error's exit status.
std::optional<long long> ReadWholeOption(std::string_view command, std::string_view option,
                                         std::string_view text, std::string_view what, int& status) {
    const engine::InputRow* row = engine::FindInput(command, Underscored(option.substr(2)));
    if (row == nullptr) std::abort();  // names of this program's own, each tried by the tests
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < row->least || value > row->most) {
        status =
            UsageError(std::string(option) + ": '" + std::string(text) + "' is not " + std::string(what) +
                       " from " + std::to_string(row->least) + " to " + std::to_string(row->most));
        return std::nullopt;
    }
    return value;
}

int RunIncome(const Options& options) {
    if (options.operands.size() != 2) return UsageError("'taxcalc income' takes KIND and AMOUNT");
    int status = kExitOk;
    const auto day = DayOfPayment(options, status);
    if (!day) return status;
    law::IncomeInput in;
    in.kind = options.operands[0];
    in.paid = *day;
    const auto amount = ReadOptionAmount("AMOUNT", options.operands[1], status);
    if (!amount) return status;
    in.amount = *amount;
    for (const auto& [name, field] :
         {std::pair{"--taxes", &law::IncomeInput::taxes}, std::pair{"--repairs", &law::IncomeInput::repairs},
          std::pair{"--cost", &law::IncomeInput::cost}}) {
        if (const auto text = options.Value(name)) {
            in.*field = ReadOptionAmount(name, *text, status);
            if (!(in.*field)) return status;
        }
    }
    in.home = options.Has("--housing");
    if (const auto held = options.Value("--held")) {
        in.held_days = ReadWholeOption("income", "--held", *held, "a number of days", status);
        if (!in.held_days) return status;
    }
    const law::IncomeTax tax = law::TaxIncome(in);
    switch (tax.problem) {
        case law::IncomeProblem::kUnknownKind:
            return UsageError(answers::IncomeProblemMessage(tax, in.paid, in.kind));
        case law::IncomeProblem::kNotForKind:
            // Named as the option is.
            return UsageError(
                answers::NotForKindMessage("--" + std::string(tax.misplaced->input), tax.misplaced->kind));
        case law::IncomeProblem::kNoRule:
        case law::IncomeProblem::kNoHomeRule:
        case law::IncomeProblem::kNoListedRule:
            return UsageError(answers::IncomeProblemMessage(tax, in.paid, in.kind), kNoRuleClass);
        case law::IncomeProblem::kNone:
            break;
    }
    return PrintResult(cli::IncomeAnswer(in.paid, tax, FormOf(options)));
}

int RunBusiness(const Options& options) {
    if (options.operands.size() != 1) return UsageError("'taxcalc business' takes one TAXABLE");
    const auto year_text = options.Value("--year");
    if (!year_text) return UsageError("the business income needs its tax year: --year YYYY");
    int status = kExitOk;
    const auto year = ReadWholeOption("business", "--year", *year_text, "a year", status);
    if (!year) return status;
    const auto taxable = ReadOptionAmount("TAXABLE", options.operands[0], status);
    if (!taxable) return status;
    const auto other = ReadAmountOrZero(options, "--other-reduction", status);
    if (!other) return status;
    const law::BusinessTax tax =
        law::TaxBusiness(static_cast<int>(*year), *taxable, options.Has("--individual-business"), *other);
    if (tax.problem != law::BusinessProblem::kNone)
        return UsageError(answers::BusinessProblemMessage(tax), kNoRuleClass);
    return PrintResult(cli::BusinessAnswer(tax, FormOf(options)));
}

// All of a small input, or the failure's exit status.
std::optional<std::string> ReadWholeInput(const Input& input, int& status) {
    constexpr std::size_t kMaxInput = 1 << 20;  // a settlement is a few hundred bytes
    std::string text;
    char block[1 << 14];
    for (;;) {
        const ssize_t got = ::read(input.Fd(), block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            status = StreamError(input.Name(), errno);
            return std::nullopt;
        }
        if (got == 0) return text;
        text.append(block, static_cast<std::size_t>(got));
        if (text.size() > kMaxInput) {
            status = UsageError(input.Name() + ": larger than " + std::to_string(kMaxInput) +
                                " bytes, too large for a settlement");
            return std::nullopt;
        }
    }
}

int RunSettle(const Options& options) {
    if (options.operands.size() > 1) return UsageError("'taxcalc settle' reads one FILE (or standard input)");
    const Input input(options);
    if (!input.Opened()) return StreamError(input.Name(), input.OpenError());
    int status = kExitOk;
    const auto text = ReadWholeInput(input, status);
    if (!text) return status;
    const answers::SettlementRead read = answers::ReadSettlement(*text);
    if (!read.problem.empty()) {
        Complain(input.Name() + ": " + read.problem);
        JsonError(answers::kInputLineClass, read.message,
                  read.line == 0 ? std::string() : "\"line\":" + std::to_string(read.line) + ",");
        return kExitFailure;
    }
    const law::Settlement settlement = law::Settle(read.input);
    if (settlement.problem != law::SettlementProblem::kNone) {
        // A line the law of its year cannot use, named as any line that
        // cannot be used.
        const std::string problem = answers::SettlementProblemMessage(settlement, read.input.year);
        const std::size_t line = answers::SettlementProblemLine(read, settlement);
        Complain(input.Name() + ": " + (line == 0 ? std::string() : "line " + std::to_string(line) + ": ") +
                 problem);
        JsonError(kNoRuleClass, problem,
                  line == 0 ? std::string() : "\"line\":" + std::to_string(line) + ",");
        return kExitFailure;
    }
    const bool json = options.Has("--json");
    const bool explain = options.Has("--explain");
    const answers::SettlementForm form = json && explain ? answers::SettlementForm::kJsonExplained
                                         : json          ? answers::SettlementForm::kJson
                                         : explain       ? answers::SettlementForm::kExplain
                                                         : answers::SettlementForm::kText;
    return PrintResult(answers::SettlementAnswer(read.input, settlement, form));
}

int RunLumpSum(const Options& options) {
    const Mode mode = options.mode;
    const std::string_view shown = NameOf(mode).shown;
    if (options.operands.size() != 1) return UsageError("'" + std::string(shown) + "' takes one AMOUNT");
    if (mode == kEquity && !options.Has("--on")) {
        return UsageError("equity incentives need the date of the year they are taxed in: --on DATE");
    }
    int status = kExitOk;
    const auto day = DayOfPayment(options, status);
    if (!day) return status;
    const law::Date paid = *day;
    const auto amount = ReadOptionAmount("AMOUNT", options.operands[0], status);
    if (!amount) return status;
    law::LumpSumTax tax;
    if (mode == kSeverance) {
        const auto limit_text = options.Value("--exempt");
        if (!limit_text) return UsageError("severance needs its exempt amount: --exempt LIMIT");
        const auto limit = ReadOptionAmount("--exempt", *limit_text, status);
        if (!limit) return status;
        tax = law::TaxSeverance(*amount, *limit, paid);
    } else if (mode == kEarlyRetirement) {
        const auto years_text = options.Value("--years");
        if (!years_text)
            return UsageError(
                "an early retirement's lump sum needs the years to the statutory age: --years N");
        const auto years =
            ReadWholeOption("early-retirement", "--years", *years_text, "a whole number of years", status);
        if (!years) return status;
        tax = law::TaxEarlyRetirement(*amount, static_cast<int>(*years), paid);
    } else {
        tax = law::TaxEquity(*amount, paid);
    }
    if (tax.problem != law::LumpSumProblem::kNone) {
        return UsageError(answers::LumpSumRuleMessage(shown, Underscored(NameOf(mode).command), paid),
                          kNoRuleClass);
    }
    return PrintResult(cli::LumpSumAnswer(paid, tax, FormOf(options)));
}

// Requests as JSON Lines, each answered by a line of JSON.
int RunAnswer(const Options& options) {
    if (options.operands.size() > 1) return UsageError("'taxcalc answer' reads one FILE (or standard input)");
    const Input input(options);
    if (!input.Opened()) return StreamError(input.Name(), input.OpenError());
    const cli::BatchOutcome outcome = cli::RunAnswers(input.Fd(), STDOUT_FILENO);
    switch (outcome.failure) {
        case cli::BatchOutcome::Failure::kRead:
            return StreamError(input.Name(), outcome.error_number);
        case cli::BatchOutcome::Failure::kWrite:
            return StreamError("standard output", outcome.error_number);
        case cli::BatchOutcome::Failure::kNone:
            break;
    }
    return outcome.rejected ? kExitFailure : kExitOk;
}

int RunSchedules(const Options& options) {
    if (!options.operands.empty()) return UsageError("'taxcalc schedules' takes no operand");
    return PrintResult(options.Has("--json") ? cli::SchedulesJson() : cli::SchedulesTable());
}

}  // namespace

int main(int argc, char** argv) {
    calc::ResetFloatingPointState();

    Options options;
    const std::string problem = ParseArguments(argc, argv, options);
    if (options.command_given) g_help_command = NameOf(options.mode).shown;
    if (!problem.empty()) return UsageError(problem);
    if (options.Has("--help")) {
        return PrintResult(options.mode == kAnswer ? engine::Synopsis() : NameOf(options.mode).usage);
    }
    if (options.Has("--version")) return PrintResult(kVersion);
    if (const std::string_view combination = CombinationProblem(options); !combination.empty())
        return UsageError(combination);
    return NameOf(options.mode).run(options);
}
