// taxcalc's modes of today's law as a user runs them: a table by date in
// every mode, a year of withholding, a payroll, the bonus, the list of
// tables, and the mistakes a user can make with them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

using cli_test::ProcessResult;
using cli_test::RunProcess;

const std::string kTaxcalc = TAXCALC_PATH;

ProcessResult Taxcalc(const std::vector<std::string>& args, const std::string& input = {}) {
    return RunProcess(kTaxcalc, args, input, {"LC_ALL=C"});
}

struct LawCase {
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int exit_code;
};

void PrintTo(const LawCase& c, std::ostream* os) {
    for (const auto& a : c.args) *os << '[' << a << ']';
}

class LawRun : public testing::TestWithParam<LawCase> {};

TEST_P(LawRun, PrintsAndExits) {
    const LawCase& c = GetParam();
    const ProcessResult r = Taxcalc(c.args, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.exit_code, c.exit_code);
}

const std::string kTryHelp = "Try 'taxcalc --help' for more information.\n";

// The table in force on a date, by the law: in fen, never negative, its
// deduction the default base, a typed base still wins.
INSTANTIATE_TEST_SUITE_P(
    OnDate, LawRun,
    testing::Values(
        LawCase{{"--on", "2006-05", "3600"}, "", "175.00\n", "", 0},
        LawCase{{"--on", "2006-05", "1000"}, "", "0.00\n", "", 0},
        LawCase{{"--on", "2026-01", "4999.99"}, "", "0.00\n", "", 0},
        LawCase{
            {"--on", "2006-05", "--json", "1000"},
            "",
            R"({"date":"2006-05-01","table_from":"2006-01-01","salary":"1000.00","deduction":"1600.00",)"
            R"("taxable":"0.00","bracket":"1","lower_limit":null,"upper_limit":"500.00","rate_percent":"5",)"
            R"("quick_deduction":"0.00","tax":"0.00","after_tax_pay":"1000.00"})"
            "\n",
            "",
            0},
        LawCase{{"--on", "2012-01", "5000.33"}, "", "45.03\n", "", 0},
        LawCase{{"--on", "2012-01", "8000"}, "", "345.00\n", "", 0},
        LawCase{{"--on", "1994-01-01", "1000"}, "", "10.00\n", "", 0},
        LawCase{{"--on", "2024-05-31", "10000"}, "", "290.00\n", "", 0},
        LawCase{{"--on=2024-05", "10000", "3500"}, "", "440.00\n", "", 0},
        // The smallest salary whose pay after tax reaches NET.
        LawCase{{"--on", "2024-05", "--gross", "9710"}, "", "10000.00\n", "", 0},
        LawCase{{"--gross", "1000", "--on", "2006-05"}, "", "1000.00\n", "", 0},
        LawCase{{"--on", "2024-05", "--gross", "999999999999.99"},
                "",
                "",
                "taxcalc: '999999999999.99' is beyond the after-tax pay of any salary\n",
                1},
        LawCase{{"--on", "2024-05", "--batch", "--bracket"},
                "10000\n8000\t3500\n5000.001\n",
                "OK\t290.00\t2\nOK\t240.00\t2\nERR\tEAmount\tSALARY '5000.001' has more than two decimals\n",
                "",
                1},
        // A non-resident's wages: the monthly table and its deduction.
        LawCase{{"--on", "2024-05", "--non-resident", "10000"}, "", "290.00\n", "", 0},
        LawCase{{"--on", "2018-05", "--non-resident", "10000"},
                "",
                "",
                "taxcalc: on 2018-05-01 residents' and non-residents' wages were taxed by the same table, "
                "and the "
                "additional deduction (附加减除费用) a person without domicile may have had is not built in "
                "here: "
                "give --on DATE alone, with BASE the whole deduction\n" +
                    kTryHelp,
                2},
        LawCase{{"--on", "2024-05", "1,5"},
                "",
                "",
                "taxcalc: SALARY '1,5' is not an amount in yuan (such as 8000 or 8000.50)\n",
                1},
        LawCase{{"--on", "2024-05", "--decimal-separator", ",", "5000"},
                "",
                "",
                "taxcalc: --on answers by the law, in yuan with a point; it does not go with "
                "--decimal-separator\n" +
                    kTryHelp,
                2},
        LawCase{
            {"--on", "1993-12-31", "5000"},
            "",
            "",
            "taxcalc: no monthly table is in force on 1993-12-31: the first is from 1994-01-01\n" + kTryHelp,
            2},
        LawCase{{"--on", "2007-02-29", "5000"},
                "",
                "",
                "taxcalc: '2007-02-29' is not a date: give YYYY-MM or YYYY-MM-DD\n" + kTryHelp,
                2},
        LawCase{{"--on", "2024-05", "--schedule-file", "x.json", "5000"},
                "",
                "",
                "taxcalc: --on chooses an official table; it does not go with --schedule-file\n" + kTryHelp,
                2}));

// A year read from standard input, in order, with a line of totals.
INSTANTIATE_TEST_SUITE_P(
    Year, LawRun,
    testing::Values(
        LawCase{{"--year"},
                "# 2019, the announcement's example\n2019-01 30000 4500 2000\n2019-02,30000,4500,2000\n\n"
                "2019-03\t30000\t4500\t2000\n",
                "2019-01\t555.00\t24945.00\t30000.00\t11500.00\t18500.00\t3\t0.00\t555.00\t555.00\n"
                "2019-02\t625.00\t24875.00\t60000.00\t23000.00\t37000.00\t10\t2520.00\t1180.00\t1180.00\n"
                "2019-03\t1850.00\t23650.00\t90000.00\t34500.00\t55500.00\t10\t2520.00\t3030.00\t3030.00\n"
                "total\t3030.00\t73470.00\t90000.00\t34500.00\t55500.00\t10\t2520.00\t3030.00\t3030.00\n",
                "",
                0},
        LawCase{{"--year", "--from-january"},
                "2024-11 20000\n",
                "2024-11\t0.00\t20000.00\t20000.00\t55000.00\t0.00\t3\t0.00\t0.00\t0.00\n"
                "total\t0.00\t20000.00\t20000.00\t55000.00\t0.00\t3\t0.00\t0.00\t0.00\n",
                "",
                0},
        // One bad line refuses the year: nothing is printed.
        LawCase{
            {"--year"},
            "2024-01 10000\n2024-03 10000\n",
            "",
            "taxcalc: standard input: line 2: 2024-03 follows 2024-01: 2024-02 is missing (add a line for "
            "it, with salary 0 if nothing was paid)\n",
            1},
        LawCase{{"--year", "--json"},
                "2024-01 10000.001\n",
                "{\"line\":1,\"error\":{\"class\":\"EInputLine\",\"message\":\"SALARY '10000.001' has "
                "more than two decimals\"}}\n",
                "taxcalc: standard input: line 1: SALARY '10000.001' has more than two decimals\n",
                1},
        LawCase{{"--year"},
                "# nothing yet\n",
                "",
                "taxcalc: standard input: no month of wages in the input\n",
                1},
        LawCase{{"--year"},
                std::string(5000, '9') + "\n",
                "",
                "taxcalc: standard input: line 1: longer than 4096 bytes\n",
                1},
        LawCase{{"--year", "/nonexistent/wages.csv"},
                "",
                "",
                "taxcalc: /nonexistent/wages.csv: No such file or directory\n",
                1},
        LawCase{
            {"--year", "--bonus", "36000.01"},
            "2024-01,30000,4500,2000\n2024-02,30000,4500,2000\n",
            "2024-01\t555.00\t24945.00\t30000.00\t11500.00\t18500.00\t3\t0.00\t555.00\t555.00\n"
            "2024-02\t625.00\t24875.00\t60000.00\t23000.00\t37000.00\t10\t2520.00\t1180.00\t1180.00\n"
            "total\t1180.00\t49820.00\t60000.00\t23000.00\t37000.00\t10\t2520.00\t1180.00\t1180.00\n"
            "bonus\t36000.01\nbonus_tax\t3390.00\nwages_tax\t0.00\nseparately\t3390.00\ncombined\t690.00\n"
            "cheaper\tcombined\nafter_tax\t35310.01\nsaving\t2700.00\ntake_home_with_bonus\t85130.01\n"
            "edge\t36000.00\t34920.00\n",
            "",
            0},
        // A well-paid year: the bonus on its own costs less.
        LawCase{{"--year", "--json", "--bonus", "36000"},
                "2024-01 360000\n",
                "{\"month\":\"2024-01\",\"withheld\":\"56830.00\",\"take_home\":\"303170.00\",\"cumulative_"
                "income\":"
                "\"360000.00\",\"cumulative_deductions\":\"5000.00\",\"cumulative_taxable\":\"355000.00\","
                "\"rate_percent\":\"25\",\"quick_deduction\":\"31920.00\",\"cumulative_tax\":\"56830.00\","
                "\"withheld_to_date\":\"56830.00\"}\n"
                "{\"month\":\"total\",\"withheld\":\"56830.00\",\"take_home\":\"303170.00\",\"cumulative_"
                "income\":"
                "\"360000.00\",\"cumulative_deductions\":\"5000.00\",\"cumulative_taxable\":\"355000.00\","
                "\"rate_percent\":\"25\",\"quick_deduction\":\"31920.00\",\"cumulative_tax\":\"56830.00\","
                "\"withheld_to_date\":\"56830.00\"}\n"
                "{\"bonus\":{\"amount\":\"36000.00\",\"bonus_tax\":\"1080.00\",\"wages_tax\":\"43080.00\","
                "\"separately\":\"44160.00\",\"combined\":\"52080.00\",\"cheaper\":\"separately\","
                "\"after_tax\":\"34920.00\",\"saving\":\"7920.00\",\"take_home_with_bonus\":\"338090.00\","
                "\"edge\":null}}\n",
                "",
                0},
        // From the take-home pay wanted: 12154.63 would leave 9999.99.
        LawCase{{"year", "--gross"},
                "2024-01 10000 2000\n2024-02 10000 2000\n",
                "2024-01\t12154.64\t154.64\t10000.00\t12154.64\t7000.00\t5154.64\t3\t0.00\t154.64\t154.64\n"
                "2024-02\t12154.64\t154.64\t10000.00\t24309.28\t14000.00\t10309.28\t3\t0.00\t309.28\t309.28\n"
                "total\t24309.28\t309.28\t20000.00\t24309.28\t14000.00\t10309.28\t3\t0.00\t309.28\t309.28\n",
                "",
                0},
        LawCase{{"year", "--gross"},
                "2024-01 999999999999.99\n",
                "",
                "taxcalc: standard input: line 1: 2024-01: no salary leaves that take-home pay\n",
                1},
        LawCase{
            {"year", "--gross", "--employees"},
            "",
            "",
            "taxcalc: --gross is for one person's year, not --employees\nTry 'taxcalc year --help' for more "
            "information.\n",
            2},
        LawCase{{"--year", "--employees", "--bonus", "1"},
                "",
                "",
                "taxcalc: --bonus is for one person's year, not --employees\n" + kTryHelp,
                2},
        LawCase{{"--year", "--on", "2024-01"},
                "",
                "",
                "taxcalc: option '--on' does not go with 'taxcalc year'; it goes with 'taxcalc SALARY', "
                "'taxcalc bonus', 'taxcalc pay', 'taxcalc severance', 'taxcalc early-retirement', 'taxcalc "
                "equity' or 'taxcalc income'\n" +
                    kTryHelp,
                2}));

// Options that do not go together, or one without the one it needs: a
// usage error before any value is read (a bad amount beside them is not
// reached).
const std::string kTryYearHelp = "Try 'taxcalc year --help' for more information.\n";
INSTANTIATE_TEST_SUITE_P(
    Combinations, LawRun,
    testing::Values(
        LawCase{
            {"year", "--from-january", "--low-earner"},
            "",
            "",
            "taxcalc: --from-january and --low-earner are two ways of counting the deduction; give one\n" +
                kTryYearHelp,
            2},
        LawCase{{"year", "--settle", "--employees"},
                "",
                "",
                "taxcalc: --settle is for one person's year, not --employees\n" + kTryYearHelp,
                2},
        LawCase{
            {"year", "--author", "5000"}, "", "", "taxcalc: --author goes with --settle\n" + kTryYearHelp, 2},
        LawCase{
            {"year", "--json", "--xlsx", "out.xlsx"},
            "",
            "{\"error\":{\"class\":\"EUsage\",\"message\":\"--json, --csv and --xlsx are three forms of the "
            "answers; give one\"}}\n",
            "taxcalc: --json, --csv and --xlsx are three forms of the answers; give one\n" + kTryYearHelp,
            2},
        LawCase{
            {"year", "--settle", "--labour", "x", "--csv"},
            "",
            "",
            "taxcalc: --csv and --xlsx give the months' table; the bonus and the settlement are answered as "
            "text or JSON\n" +
                kTryYearHelp,
            2}));

// A payroll: each employee's year on its own, each month answered as read
// and the totals at the end; a refused year is one ERR line (its key escaped
// as batch mode escapes), the others are answered; standard error counts
// both.
INSTANTIATE_TEST_SUITE_P(
    Payroll, LawRun,
    testing::Values(
        LawCase{{"--year", "--employees"},
                "ann 2024-01 8000\nann 2024-02 8000\nbob\x1b 2024-01 x\nbob\x1b 2024-02 "
                "9000\ncy,2024-12,5000.01\n",
                "ann\t2024-01\t90.00\t7910.00\t8000.00\t5000.00\t3000.00\t3\t0.00\t90.00\t90.00\n"
                "ann\t2024-02\t90.00\t7910.00\t16000.00\t10000.00\t6000.00\t3\t0.00\t180.00\t180.00\n"
                "bob\\x1b\tERR\tline 3: SALARY 'x' is not an amount in yuan (such as 8000 or 8000.50)\n"
                "cy\t2024-12\t0.00\t5000.01\t5000.01\t5000.00\t0.01\t3\t0.00\t0.00\t0.00\n"
                "ann\ttotal\t180.00\t15820.00\t16000.00\t10000.00\t6000.00\t3\t0.00\t180.00\t180.00\n"
                "cy\ttotal\t0.00\t5000.01\t5000.01\t5000.00\t0.01\t3\t0.00\t0.00\t0.00\n",
                "taxcalc: standard input: 2 employees answered, 1 refused\n",
                1},
        LawCase{
            {"--year", "--employees", "--json"},
            "ann 2024-01 8000\nbob 2024-01\n",
            "{\"employee\":\"ann\",\"month\":\"2024-01\",\"withheld\":\"90.00\",\"take_home\":\"7910.00\","
            "\"cumulative_income\":\"8000.00\",\"cumulative_deductions\":\"5000.00\",\"cumulative_taxable\":"
            "\"3000.00\",\"rate_percent\":\"3\",\"quick_deduction\":\"0.00\",\"cumulative_tax\":\"90.00\","
            "\"withheld_to_date\":\"90.00\"}\n"
            "{\"employee\":\"bob\",\"line\":2,\"error\":{\"class\":\"EInputLine\",\"message\":\"too few "
            "fields: expected KEY YYYY-MM SALARY [SPECIAL [ADDITIONAL [OTHER]]]\"}}\n"
            "{\"employee\":\"ann\",\"month\":\"total\",\"withheld\":\"90.00\",\"take_home\":\"7910.00\","
            "\"cumulative_income\":\"8000.00\",\"cumulative_deductions\":\"5000.00\",\"cumulative_taxable\":"
            "\"3000.00\",\"rate_percent\":\"3\",\"quick_deduction\":\"0.00\",\"cumulative_tax\":\"90.00\","
            "\"withheld_to_date\":\"90.00\"}\n"
            "{\"summary\":{\"answered\":1,\"refused\":1,\"columns_passed_over\":[]}}\n",
            "taxcalc: standard input: 1 employee answered, 1 refused\n",
            1}));

// Payroll files as spreadsheets export them, each of which was once
// answered with wrong figures or refused whole.
INSTANTIATE_TEST_SUITE_P(
    Exports, LawRun,
    testing::Values(
        // Each tab one cell: the empty social insurance keeps its place (once
        // 27310.00 take-home), an empty salary is said (once the social
        // insurance was taken for it), and a comma groups thousands.
        LawCase{
            {"year", "--employees"},
            "张三\t2025-01\t30000.00\t\t2000.00\n李四\t2025-02\t\t2000.00\t1000.00\nb\t2025-01\t11,000.00\n",
            "张三\t2025-01\t690.00\t29310.00\t30000.00\t7000.00\t23000.00\t3\t0.00\t690.00\t690.00\n"
            "李四\tERR\tline 2: SALARY is empty\n"
            "b\t2025-01\t180.00\t10820.00\t11000.00\t5000.00\t6000.00\t3\t0.00\t180.00\t180.00\n"
            "张三\ttotal\t690.00\t29310.00\t30000.00\t7000.00\t23000.00\t3\t0.00\t690.00\t690.00\n"
            "b\ttotal\t180.00\t10820.00\t11000.00\t5000.00\t6000.00\t3\t0.00\t180.00\t180.00\n",
            "taxcalc: standard input: 2 employees answered, 1 refused\n",
            1},
        // Two exports joined with cat: the second's byte-order mark is no
        // part of the key, so "a" is one employee. An empty row is no one.
        LawCase{{"year", "--employees"},
                "\xEF\xBB\xBF"
                "a,2025-01,8000\n,,,,,,\n\xEF\xBB\xBF"
                "a,2025-02,8000\n",
                "a\t2025-01\t90.00\t7910.00\t8000.00\t5000.00\t3000.00\t3\t0.00\t90.00\t90.00\n"
                "a\t2025-02\t90.00\t7910.00\t16000.00\t10000.00\t6000.00\t3\t0.00\t180.00\t180.00\n"
                "a\ttotal\t180.00\t15820.00\t16000.00\t10000.00\t6000.00\t3\t0.00\t180.00\t180.00\n",
                "taxcalc: standard input: 1 employee answered, 0 refused\n",
                0},
        // The low earners' rule needs the whole year before: not for wages
        // that begin in May (once 0.00 withheld instead of 450.00), nor for
        // one hired this year; per employee by its column.
        LawCase{{"year", "--employees", "--low-earner"},
                "new,2025-05,20000\n",
                "new\tERR\tline 1: the low earners' deduction is for someone paid by the same employer every "
                "month of the year before: this year's wages begin 2025-05, not in January\n",
                "taxcalc: standard input: 0 employees answered, 1 refused\n",
                1},
        LawCase{
            {"year", "--employees"},
            "工号,月份,工资,低收入,入职月份\nold,2025-01,5000,是,2019-03\nnew,2025-01,5000,是,2025-01\n"
            "x,2025-03,5000,,2025-01\n",
            "old\t2025-01\t0.00\t5000.00\t5000.00\t60000.00\t0.00\t3\t0.00\t0.00\t0.00\n"
            "new\tERR\tline 3: the low earners' deduction is for someone paid by the same employer every "
            "month of the year before: hired 2025-01\n"
            "x\tERR\tline 4: 2025-03 is the first month, but the deduction is counted from 2025-01 (hired "
            "2025-01): add a line for each month from 2025-01, with salary 0 where nothing was paid\n"
            "old\ttotal\t0.00\t5000.00\t5000.00\t60000.00\t0.00\t3\t0.00\t0.00\t0.00\n",
            "taxcalc: standard input: 1 employee answered, 2 refused\n",
            1},
        // A header row by its names (once "too many fields"), the other
        // columns named once; a key beginning with '#' is no comment.
        LawCase{{"year", "--employees"},
                "姓名,部门,所属期,本期收入\n#002,财务,2025年1月,8000\n# a note\n",
                "#002\t2025-01\t90.00\t7910.00\t8000.00\t5000.00\t3000.00\t3\t0.00\t90.00\t90.00\n"
                "#002\ttotal\t90.00\t7910.00\t8000.00\t5000.00\t3000.00\t3\t0.00\t90.00\t90.00\n",
                "taxcalc: standard input: columns passed over: 部门\n"
                "taxcalc: standard input: 1 employee answered, 0 refused\n",
                0},
        LawCase{
            {"year", "--employees"},
            "姓名,月,工资\n张三,2025-01,8000\n",
            "\tERR\tline 1: looks like a header, but no column is named for the month (names I know: 月份, "
            "所属期, 税款所属期, month, period); names not known: 月\n",
            "taxcalc: standard input: 0 employees answered, 1 refused\n",
            1},
        // GBK keys byte for byte: 王璡 ends in the byte of a backslash.
        LawCase{
            {"year", "--employees"},
            "\xCD\xF5\xAD\x5C,2025-01,8000\n",
            "\xCD\xF5\xAD\x5C\t2025-01\t90.00\t7910.00\t8000.00\t5000.00\t3000.00\t3\t0.00\t90.00\t90.00\n"
            "\xCD\xF5\xAD\x5C\ttotal\t90.00\t7910.00\t8000.00\t5000.00\t3000.00\t3\t0.00\t90.00\t90.00\n",
            "taxcalc: standard input: 1 employee answered, 0 refused\n",
            0},
        // A line of a lone quote is refused, never passed over as empty.
        LawCase{{"year", "--employees"},
                "a,2025-01,8000\n\"\n",
                "a\t2025-01\t90.00\t7910.00\t8000.00\t5000.00\t3000.00\t3\t0.00\t90.00\t90.00\n"
                "\tERR\tline 2: '\"': a quoted cell ends with a quote before the next separator, and a quote "
                "inside it is written twice\n"
                "a\ttotal\t90.00\t7910.00\t8000.00\t5000.00\t3000.00\t3\t0.00\t90.00\t90.00\n",
                "taxcalc: standard input: 1 employee answered, 1 refused\n",
                1},
        // What is no text is refused in one line, never read as lines.
        LawCase{{"year", "--json"},
                std::string("\x00\x01\x02", 3),
                "{\"error\":{\"class\":\"EInputFile\",\"message\":\"standard input is not text, nor a "
                "spreadsheet's .xlsx or .ods: save the payroll as CSV UTF-8\"}}\n",
                "taxcalc: standard input is not text, nor a spreadsheet's .xlsx or .ods: save the payroll as "
                "CSV UTF-8\n",
                1},
        // The answers as a table for a spreadsheet.
        LawCase{
            {"year", "--employees", "--csv"},
            "Employee,Month,Salary\na,2025-01,8000\nb,2025-01,x\n",
            "\xEF\xBB\xBF"
            "employee,month,withheld,take_home,cumulative_income,cumulative_deductions,cumulative_taxable,"
            "rate_percent,quick_deduction,cumulative_tax,withheld_to_date,problem\r\n"
            "a,2025-01,90.00,7910.00,8000.00,5000.00,3000.00,3,0.00,90.00,90.00\r\n"
            "b,,,,,,,,,,,line 3: SALARY 'x' is not an amount in yuan (such as 8000 or 8000.50)\r\n"
            "a,total,90.00,7910.00,8000.00,5000.00,3000.00,3,0.00,90.00,90.00\r\n"
            "\r\nanswered,1\r\nrefused,1\r\n",
            "taxcalc: standard input: 1 employee answered, 1 refused\n",
            1}));

#ifndef TAX_WITHOUT_GCONV
// JSON writes a GBK key's characters (张三); a key in no encoding is
// refused rather than made like another.
INSTANTIATE_TEST_SUITE_P(
    GbkKeys, LawRun,
    testing::Values(LawCase{
        {"year", "--employees", "--json"},
        "\xD5\xC5\xC8\xFD 2019-01 1\n\xFF\xFE 2019-01 1\n",
        "{\"employee\":\"张三\",\"month\":\"2019-01\",\"withheld\":\"0.00\",\"take_home\":\"1.00\","
        "\"cumulative_income\":\"1.00\",\"cumulative_deductions\":\"5000.00\",\"cumulative_taxable\":"
        "\"0.00\",\"rate_percent\":\"3\",\"quick_deduction\":\"0.00\",\"cumulative_tax\":\"0.00\","
        "\"withheld_to_date\":\"0.00\"}\n"
        "{\"employee\":\"\xEF\xBF\xBD\xEF\xBF\xBD\",\"line\":2,\"error\":{\"class\":"
        "\"EInputLine\",\"message\":\"the employee's key is not UTF-8 text, which JSON needs: save the "
        "file as UTF-8 (\\\"CSV UTF-8\\\"), or leave out --json (text answers keep keys byte for "
        "byte)\"}}\n"
        "{\"employee\":\"张三\",\"month\":\"total\",\"withheld\":\"0.00\",\"take_home\":\"1.00\","
        "\"cumulative_income\":\"1.00\",\"cumulative_deductions\":\"5000.00\",\"cumulative_taxable\":"
        "\"0.00\",\"rate_percent\":\"3\",\"quick_deduction\":\"0.00\",\"cumulative_tax\":\"0.00\","
        "\"withheld_to_date\":\"0.00\"}\n"
        "{\"summary\":{\"answered\":1,\"refused\":1,\"columns_passed_over\":[]}}\n",
        "taxcalc: standard input: 1 employee answered, 1 refused\n",
        1}));
#endif

// The command line of a payroll run: a mistyped command, help by name.
INSTANTIATE_TEST_SUITE_P(
    Commands, LawRun,
    testing::Values(
        LawCase{{"yaer", "wages.csv"},
                "",
                "",
                "taxcalc: 'yaer' is not a command; did you mean 'year'?\n" + kTryHelp,
                2},
        LawCase{{"help", "sttle"},
                "",
                "",
                "taxcalc: 'sttle' is not a command: the commands are year, bonus, schedules, pay, "
                "settle, severance, early-retirement, equity, income, business, answer\n" +
                    kTryHelp,
                2},
        // --json anywhere makes every error JSON, the first one too.
        LawCase{{"year", "--employees", "--bogus", "--json"},
                "",
                "{\"error\":{\"class\":\"EUsage\",\"message\":\"unknown option '--bogus'\"}}\n",
                "taxcalc: unknown option '--bogus'\nTry 'taxcalc year --help' for more information.\n",
                2},
        LawCase{{"settle", "--json"},
                "year 2024\nwages x\n",
                "{\"line\":2,\"error\":{\"class\":\"EInputLine\",\"message\":\"wages 'x' is not an "
                "amount in yuan (such as 8000 or 8000.50)\"}}\n",
                "taxcalc: standard input: line 2: wages 'x' is not an amount in yuan (such as 8000 or "
                "8000.50)\n",
                1}));

// Payroll files as clerks' spreadsheets export them, each once read wrongly
// with exit status 0.
const std::string kJanuaryOf30000 =
    "2019-01\t750.00\t29250.00\t30000.00\t5000.00\t25000.00\t3\t0.00\t750.00\t750.00\n";
INSTANTIATE_TEST_SUITE_P(
    PayrollFiles, LawRun,
    testing::Values(
        // A thousands separator outside quotes is refused, inside them read.
        LawCase{{"year"},
                "2019-01 30,000 4500 2000\n",
                "",
                "taxcalc: standard input: line 1: '2019-01 30' holds a blank in a line whose cells are "
                "separated by commas: a number written with a comma must be quoted (\"30,000\"), and "
                "decimals follow a point\n",
                1},
        LawCase{
            {"year"}, "2019-01,\"30,000\"\n", kJanuaryOf30000 + "total" + kJanuaryOf30000.substr(7), "", 0},
        // "CSV UTF-8" begins with a byte-order mark, which is no part of the key.
        LawCase{
            {"year", "--employees"},
            "\xEF\xBB\xBF"
            "a,2019-01,30000\na,2019-02,30000\n",
            "a\t" + kJanuaryOf30000 +
                "a\t2019-02\t1730.00\t28270.00\t60000.00\t10000.00\t50000.00\t10\t2520.00\t2480.00\t2480."
                "00\n"
                "a\ttotal\t2480.00\t57520.00\t60000.00\t10000.00\t50000.00\t10\t2520.00\t2480.00\t2480.00\n",
            "taxcalc: standard input: 1 employee answered, 0 refused\n",
            0},
        // A payroll sorted by month: each employee's year runs on.
        LawCase{
            {"year", "--employees"},
            "a 2019-01 30000\nb 2019-01 10000\na 2019-02 30000\n",
            "a\t" + kJanuaryOf30000 +
                "b\t2019-01\t150.00\t9850.00\t10000.00\t5000.00\t5000.00\t3\t0.00\t150.00\t150.00\n"
                "a\t2019-02\t1730.00\t28270.00\t60000.00\t10000.00\t50000.00\t10\t2520.00\t2480.00\t2480."
                "00\n"
                "a\ttotal\t2480.00\t57520.00\t60000.00\t10000.00\t50000.00\t10\t2520.00\t2480.00\t2480.00\n"
                "b\ttotal\t150.00\t9850.00\t10000.00\t5000.00\t5000.00\t3\t0.00\t150.00\t150.00\n",
            "taxcalc: standard input: 2 employees answered, 0 refused\n",
            0},
        // A month out of order is that employee's error alone.
        LawCase{{"year", "--employees"},
                "a 2019-02 1\nb 2019-01 1\na 2019-01 1\nb 2019-02 1\n",
                "a\t2019-02\t0.00\t1.00\t1.00\t5000.00\t0.00\t3\t0.00\t0.00\t0.00\n"
                "b\t2019-01\t0.00\t1.00\t1.00\t5000.00\t0.00\t3\t0.00\t0.00\t0.00\n"
                "a\tERR\tline 3: 2019-01 comes after 2019-02: months go in order\n"
                "b\t2019-02\t0.00\t1.00\t2.00\t10000.00\t0.00\t3\t0.00\t0.00\t0.00\n"
                "b\ttotal\t0.00\t2.00\t2.00\t10000.00\t0.00\t3\t0.00\t0.00\t0.00\n",
                "taxcalc: standard input: 1 employee answered, 1 refused\n",
                1},
        // GBK keys (张三, 李四): text keeps them byte for byte.
        LawCase{{"year", "--employees"},
                "\xD5\xC5\xC8\xFD 2019-01 1\n\xC0\xEE\xCB\xC4 2019-01 1\n",
                "\xD5\xC5\xC8\xFD\t2019-01\t0.00\t1.00\t1.00\t5000.00\t0.00\t3\t0.00\t0.00\t0.00\n"
                "\xC0\xEE\xCB\xC4\t2019-01\t0.00\t1.00\t1.00\t5000.00\t0.00\t3\t0.00\t0.00\t0.00\n"
                "\xD5\xC5\xC8\xFD\ttotal\t0.00\t1.00\t1.00\t5000.00\t0.00\t3\t0.00\t0.00\t0.00\n"
                "\xC0\xEE\xCB\xC4\ttotal\t0.00\t1.00\t1.00\t5000.00\t0.00\t3\t0.00\t0.00\t0.00\n",
                "taxcalc: standard input: 2 employees answered, 0 refused\n",
                0},
        // A key that would act on the terminal is escaped; an empty one is
        // refused on its line.
        LawCase{
            {"year", "--employees"},
            "a\xC2\x9B"
            "2J\xE2\x80\xAE 2019-01 1\n,2019-01,1\n",
            "a\\xc2\\x9b2J\\xe2\\x80\\xae\t2019-01\t0.00\t1.00\t1.00\t5000.00\t0.00\t3\t0.00\t0.00\t0.00\n"
            "\tERR\tline 2: the employee's key is empty: every line begins with one\n"
            "a\\xc2\\x9b2J\\xe2\\x80\\xae\ttotal\t0.00\t1.00\t1.00\t5000.00\t0.00\t3\t0.00\t0.00\t0.00\n",
            "taxcalc: standard input: 1 employee answered, 1 refused\n",
            1},
        // Counting from January changes nothing for wages from January,
        // before the rule as after it.
        LawCase{{"year", "--from-january"},
                "2019-01,30000,,,\n",
                kJanuaryOf30000 + "total" + kJanuaryOf30000.substr(7),
                "",
                0}));

// A payment for services, an article or a royalty: the published examples,
// the threshold of the fixed expense, a non-resident, and the mistakes.
INSTANTIATE_TEST_SUITE_P(
    Payments, LawRun,
    testing::Values(
        LawCase{{"pay", "labour", "2000", "--on", "2024-06"}, "", "240.00\n", "", 0},
        LawCase{{"pay", "labour", "5000", "--on", "2024-06"}, "", "800.00\n", "", 0},
        LawCase{{"pay", "labour", "30000", "--on", "2024-06"}, "", "5200.00\n", "", 0},
        LawCase{{"pay", "labour", "80000", "--on", "2024-06"}, "", "18600.00\n", "", 0},
        LawCase{{"pay", "author", "5000", "--on", "2024-06"}, "", "560.00\n", "", 0},
        LawCase{{"pay", "royalty", "5000", "--on", "2024-06"}, "", "800.00\n", "", 0},
        // 4000 still takes the fixed 800; a fen more takes 20 %.
        LawCase{{"pay", "labour", "4000", "--on", "2024-06"}, "", "640.00\n", "", 0},
        LawCase{{"pay", "labour", "4000.01", "--on", "2024-06"}, "", "640.00\n", "", 0},
        LawCase{{"pay", "labour", "800", "--on", "2024-06"}, "", "0.00\n", "", 0},
        // An author's taxable amount is rounded once, as the settlement
        // counts it: 4078.53 x 80 % x 70 % = 2283.9768 -> 2283.98 -> 456.80
        // (once 2283.97, the 20 % rounded first: 456.79).
        LawCase{{"pay", "author", "4078.53", "--on", "2024-06"}, "", "456.80\n", "", 0},
        // Taxable 25000 (31250 less 20 %) is above 20000: 30 %, less 2000.
        LawCase{{"pay", "labour", "31250", "--on", "2024-06"}, "", "5500.00\n", "", 0},
        // A non-resident: 80 % (an author's 56 %) by the monthly table.
        LawCase{{"pay", "author", "5000", "--non-resident", "--on", "2024-06"}, "", "84.00\n", "", 0},
        LawCase{{"pay", "labour", "80000", "--non-resident", "--on", "2024-06"}, "", "15240.00\n", "", 0},
        LawCase{
            {"pay", "labour", "5000", "--on", "2024-06", "--json"},
            "",
            R"({"date":"2024-06-01","kind":"labour","resident":true,"payment":"5000.00","expenses":"1000.00",)"
            R"("counted_percent":"100","taxable":"4000.00","bracket":"1","rate_percent":"20",)"
            R"("quick_deduction":"0.00","tax":"800.00","after_tax":"4200.00"})"
            "\n",
            "",
            0},
        // A payer's payments of a kind within a month are one: 3000 after
        // an earlier 3000 withholds 960.00 (the month's 6000) - 440.00;
        // two small ones across the 4000 threshold; a non-resident's alike.
        LawCase{{"pay", "labour", "3000", "--earlier", "3000", "--on", "2024-06"}, "", "520.00\n", "", 0},
        LawCase{{"pay", "labour", "1000", "--earlier", "500", "--on", "2024-06"}, "", "140.00\n", "", 0},
        LawCase{{"pay", "labour", "30000", "--earlier", "0", "--on", "2024-06"}, "", "5200.00\n", "", 0},
        LawCase{{"pay", "author", "2000", "--earlier", "3000", "--non-resident", "--on", "2024-06"},
                "",
                "33.60\n",
                "",
                0},
        LawCase{
            {"pay", "labour", "3000", "--earlier", "3000", "--on", "2024-06", "--json"},
            "",
            R"({"date":"2024-06-01","kind":"labour","resident":true,"payment":"3000.00","expenses":"1200.00",)"
            R"("counted_percent":"100","taxable":"4800.00","bracket":"1","rate_percent":"20",)"
            R"("quick_deduction":"0.00","tax":"520.00","after_tax":"2480.00","earlier":"3000.00",)"
            R"("month_payments":"6000.00","month_tax":"960.00","earlier_tax":"440.00"})"
            "\n",
            "",
            0},
        LawCase{{"pay", "labour", "3000", "--earlier", "x"},
                "",
                "",
                "taxcalc: --earlier: 'x' is not an amount in yuan (such as 8000 or 8000.50)\n",
                1},
        LawCase{
            {"pay", "salary", "5000"},
            "",
            "",
            "taxcalc: 'salary' is not a KIND: give one of labour, author, royalty\nTry 'taxcalc pay --help' "
            "for more information.\n",
            2},
        LawCase{
            {"pay", "labour", "5000", "--on", "2018-12"},
            "",
            "",
            "taxcalc: no rule for payments on 2018-12-01: the rules begin on 2019-01-01\nTry 'taxcalc pay "
            "--help' for more information.\n",
            2},
        LawCase{{"pay", "labour", "-5"}, "", "", "taxcalc: AMOUNT: '-5' is negative\n", 1},
        LawCase{
            {"pay", "labour"},
            "",
            "",
            "taxcalc: 'taxcalc pay' takes KIND and AMOUNT\nTry 'taxcalc pay --help' for more information.\n",
            2}));

// The annual settlement: each result, the exemption's limits (at most
// 120000 of income, at most 400 to pay), the caps, and the mistakes.
INSTANTIATE_TEST_SUITE_P(
    Settlements, LawRun,
    testing::Values(
        LawCase{{"settle"},
                "year 2024\nwages 200000\nspecial 20000\nadditional 36000\nwithheld 8000\n",
                "income\t200000.00\ndeductions\t116000.00\ntaxable\t84000.00\nrate_percent\t10\nquick_"
                "deduction\t2520.00\n"
                "tax\t5880.00\nwithheld\t8000.00\nbalance\t-2120.00\nresult\trefund\t2120.00\n",
                "",
                0},
        // A bonus taxed on its own takes the donation within 30 % of itself:
        // the comprehensive income 1800 (126.00), the bonus the other 3200
        // (984.00), 1110.00 in all (once 1206.00, the bonus taking none).
        LawCase{
            {"settle", "--explain"},
            "year 2024\nwages 66000\nbonus 36000\ndonation 5000\nwithheld 1180\n",
            "income\t66000.00\ndeductions\t61800.00\ntaxable\t4200.00\nrate_percent\t3\nquick_deduction\t0."
            "00\n"
            "tax\t1110.00\nwithheld\t1180.00\nbalance\t-70.00\nseparately\t1110.00\ncombined\t1180.00\n"
            "cheaper\tseparately\nresult\trefund\t70.00\n"
            "note\tdonation 5000.00: 1800.00 against the comprehensive income (at most 1800.00, 30% of its "
            "taxable income before it) and 3200.00 against the bonus taxed on its own (at most 10800.00, 30% "
            "of the bonus), the comprehensive income first: the order that costs least\n"
            "note\tthe bonus taxed on its own: 984.00 of the tax (on the bonus less its donation, "
            "32800.00)\n",
            "",
            0},
        // The bonus at 10 %, the comprehensive income at 3 %: the bonus
        // takes the donation first (4490.00 + 60.00, not 42.00 + 4550.00).
        LawCase{
            {"settle"},
            "year 2024\nwages 62000\nbonus 50000\ndonation 3000\n",
            "income\t112000.00\ndeductions\t63000.00\ntaxable\t49000.00\nrate_percent\t10\nquick_deduction\t"
            "2520.00\ntax\t2380.00\nwithheld\t0.00\nbalance\t2380.00\nseparately\t4550.00\ncombined\t2380."
            "00\n"
            "cheaper\tcombined\nresult\texempt\t2380.00\n",
            "",
            0},
        // 120000 received, 118000 as counted (services after their 20 %):
        // the exemption reads the income as counted, and says so.
        LawCase{
            {"settle", "--explain"},
            "year 2024\nwages 110000\nlabour 10000\n",
            "income\t118000.00\ndeductions\t60000.00\ntaxable\t58000.00\nrate_percent\t10\nquick_deduction\t"
            "2520.00\ntax\t3280.00\nwithheld\t0.00\nbalance\t3280.00\nresult\texempt\t3280.00\n"
            "note\texempt: the year's income as counted (payments after their expenses), 118000.00, is at "
            "most 120000.00\n",
            "",
            0},
        // Income 120000 exactly: a balance of 3480 need not be paid; a fen
        // more income, and it must.
        LawCase{{"settle"},
                "year 2024\nwages 120000\n",
                "income\t120000.00\ndeductions\t60000.00\ntaxable\t60000.00\nrate_percent\t10\nquick_"
                "deduction\t2520.00\n"
                "tax\t3480.00\nwithheld\t0.00\nbalance\t3480.00\nresult\texempt\t3480.00\n",
                "",
                0},
        LawCase{{"settle"},
                "year 2024\nwages 120000.01\n",
                "income\t120000.01\ndeductions\t60000.00\ntaxable\t60000.01\nrate_percent\t10\nquick_"
                "deduction\t2520.00\n"
                "tax\t3480.00\nwithheld\t0.00\nbalance\t3480.00\nresult\tpay\t3480.00\n",
                "",
                0},
        // A balance of 400 exactly need not be paid, 400.01 must.
        LawCase{{"settle"},
                "year 2024,\nwages,200000\nwithheld,11280\n",
                "income\t200000.00\ndeductions\t60000.00\ntaxable\t140000.00\nrate_percent\t10\nquick_"
                "deduction\t2520.00\n"
                "tax\t11480.00\nwithheld\t11280.00\nbalance\t200.00\nresult\texempt\t200.00\n",
                "",
                0},
        LawCase{{"settle"},
                "year 2024\nwages 200000\nwithheld 11080\n",
                "income\t200000.00\ndeductions\t60000.00\ntaxable\t140000.00\nrate_percent\t10\nquick_"
                "deduction\t2520.00\n"
                "tax\t11480.00\nwithheld\t11080.00\nbalance\t400.00\nresult\texempt\t400.00\n",
                "",
                0},
        LawCase{{"settle"},
                "year 2024\nwages 200000\nwithheld 11079.99\n",
                "income\t200000.00\ndeductions\t60000.00\ntaxable\t140000.00\nrate_percent\t10\nquick_"
                "deduction\t2520.00\n"
                "tax\t11480.00\nwithheld\t11079.99\nbalance\t400.01\nresult\tpay\t400.01\n",
                "",
                0},
        LawCase{
            {"settle"},
            "year 2024\nwages 60000\n",
            "income\t60000.00\ndeductions\t60000.00\ntaxable\t0.00\nrate_percent\t3\nquick_deduction\t0.00\n"
            "tax\t0.00\nwithheld\t0.00\nbalance\t0.00\nresult\tnone\t0.00\n",
            "",
            0},
        // Labour at 80 %, an author's at 56 %, royalties at 80 %; the
        // donation up to 30 % of the taxable income before it (not of the
        // income); the pension up to its cap.
        LawCase{
            {"settle", "--explain"},
            "# 2024\nyear 2024\nwages 150000\nlabour 10000\nauthor 10000\nroyalty 10000\npension 15000\n"
            "donation 100000\nwithheld 1000\n",
            "income\t171600.00\ndeductions\t101880.00\ntaxable\t69720.00\nrate_percent\t10\nquick_"
            "deduction\t2520.00\n"
            "tax\t4452.00\nwithheld\t1000.00\nbalance\t3452.00\nresult\tpay\t3452.00\n"
            "note\tpension 15000.00 deducted up to its cap 12000.00\n"
            "note\tdonation 100000.00 deducted up to 29880.00, 30% of the taxable income before it\n"
            "note\tnot exempt: the year's income as counted (payments after their expenses), 171600.00, is "
            "above 120000.00 and the balance above 400.00\n",
            "",
            0},
        // Explained: every step as a figure, the caps that bit beside what
        // was given (pension 15000 -> 12000; donations up to 30 % of
        // 316000 - 60000 - 12000, the rest against the bonus taxed on its
        // own up to 30 % of it: 25200 at 3 %), the payments at 80 %.
        LawCase{
            {"settle", "--json", "--explain"},
            "year 2024\nwages 300000\nlabour 20000\nbonus 36000\npension 15000\ndonation 100000\nwithheld "
            "10000\n",
            R"({"income":"316000.00","deductions":"145200.00","taxable":"170800.00","rate_percent":"20",)"
            R"("quick_deduction":"16920.00","tax":"17996.00","withheld":"10000.00","balance":"7996.00",)"
            R"("separately":"17996.00","combined":"22280.00","cheaper":"separately",)"
            R"("result":{"kind":"pay","amount":"7996.00"},"explained":{"wages":"300000.00",)"
            R"("payments":"16000.00","bonus_added":null,"basic":"60000.00","special":"0.00",)"
            R"("additional":"0.00","pension":"12000.00","pension_given":"15000.00","health_insurance":"0.00",)"
            R"("health_insurance_given":"0.00","other":"0.00","donation":"73200.00",)"
            R"("donation_given":"100000.00","donation_cap":"73200.00","donation_percent":"30",)"
            R"("donation_full":"0.00","bonus_donation":"10800.00","bonus_donation_cap":"10800.00",)"
            R"("tax_before_reduction":"17240.00","bonus_tax":"756.00","reduction":"0.00",)"
            R"("exempt_because":null,"exempt_income_at_most":"120000.00","exempt_balance_at_most":"400.00"}})"
            "\n",
            "",
            0},
        // The bonus added where that costs less; an income within the
        // exemption's limit.
        LawCase{
            {"settle", "--json", "--explain"},
            "year 2024\nwages 50000\nbonus 10000\n",
            R"({"income":"60000.00","deductions":"60000.00","taxable":"0.00","rate_percent":"3",)"
            R"("quick_deduction":"0.00","tax":"0.00","withheld":"0.00","balance":"0.00","separately":"300.00",)"
            R"("combined":"0.00","cheaper":"combined","result":{"kind":"none","amount":"0.00"},)"
            R"("explained":{"wages":"50000.00","payments":"0.00","bonus_added":"10000.00","basic":"60000.00",)"
            R"("special":"0.00","additional":"0.00","pension":"0.00","pension_given":"0.00",)"
            R"("health_insurance":"0.00","health_insurance_given":"0.00","other":"0.00","donation":"0.00",)"
            R"("donation_given":"0.00","donation_cap":"0.00","donation_percent":"30",)"
            R"("donation_full":"0.00","bonus_donation":"0.00","bonus_donation_cap":"0.00",)"
            R"("tax_before_reduction":"0.00","bonus_tax":"0.00","reduction":"0.00","exempt_because":null,)"
            R"("exempt_income_at_most":"120000.00","exempt_balance_at_most":"400.00"}})"
            "\n",
            "",
            0},
        LawCase{
            {"settle", "--json", "--explain"},
            "year 2024\nwages 100000\n",
            R"({"income":"100000.00","deductions":"60000.00","taxable":"40000.00","rate_percent":"10",)"
            R"("quick_deduction":"2520.00","tax":"1480.00","withheld":"0.00","balance":"1480.00",)"
            R"("result":{"kind":"exempt","amount":"1480.00"},"explained":{"wages":"100000.00",)"
            R"("payments":"0.00","bonus_added":null,"basic":"60000.00","special":"0.00","additional":"0.00",)"
            R"("pension":"0.00","pension_given":"0.00","health_insurance":"0.00",)"
            R"("health_insurance_given":"0.00","other":"0.00","donation":"0.00","donation_given":"0.00",)"
            R"("donation_cap":"12000.00","donation_percent":"30","donation_full":"0.00","bonus_donation":"0.00",)"
            R"("bonus_donation_cap":"0.00","tax_before_reduction":"1480.00",)"
            R"("bonus_tax":"0.00","reduction":"0.00","exempt_because":"income",)"
            R"("exempt_income_at_most":"120000.00","exempt_balance_at_most":"400.00"}})"
            "\n",
            "",
            0},
        LawCase{{"settle", "--json"},
                "year 2024\nwages 300000\nbonus 36000\n",
                R"({"income":"300000.00","deductions":"60000.00","taxable":"240000.00","rate_percent":"20",)"
                R"("quick_deduction":"16920.00","tax":"32160.00","withheld":"0.00","balance":"32160.00",)"
                R"("separately":"32160.00","combined":"38280.00","cheaper":"separately",)"
                R"("result":{"kind":"pay","amount":"32160.00"}})"
                "\n",
                "",
                0},
        LawCase{{"settle"},
                "year 2024\nwages 1\nwages 2\n",
                "",
                "taxcalc: standard input: line 3: wages is given twice\n",
                1},
        LawCase{{"settle"},
                "year 2024\nsalary 1\n",
                "",
                "taxcalc: standard input: line 2: 'salary' is not an item of the settlement\n",
                1},
        LawCase{{"settle"},
                "wages 1\n",
                "",
                "taxcalc: standard input: no year: give the tax year as 'year YYYY'\n",
                1},
        LawCase{{"settle"},
                "year 2024\nwages 1.234\n",
                "",
                "taxcalc: standard input: line 2: wages '1.234' has more than two decimals\n",
                1},
        // A line its year's law cannot use is named, exit status 1 (once a
        // usage error without its line).
        LawCase{
            {"settle"},
            "year 2021\npension 1000\n",
            "",
            "taxcalc: standard input: line 2: pension: the personal pension is deducted only in later tax "
            "years than 2021\n",
            1},
        LawCase{
            {"settle", "--json"},
            "# the year before cumulative withholding\nyear 2018\nwages 100000\n",
            "{\"line\":2,\"error\":{\"class\":\"ENoRule\",\"message\":\"2018 is not a tax year of the annual "
            "settlement (it began with cumulative withholding)\"}}\n",
            "taxcalc: standard input: line 2: 2018 is not a tax year of the annual settlement (it began with "
            "cumulative withholding)\n",
            1}));

// Payments taxed on their own by the annual table.
INSTANTIATE_TEST_SUITE_P(
    LumpSums, LawRun,
    testing::Values(
        LawCase{{"severance", "300000", "--exempt", "180000", "--on", "2024-06"}, "", "9480.00\n", "", 0},
        LawCase{{"severance", "100000", "--exempt", "180000", "--on", "2024-06"}, "", "0.00\n", "", 0},
        // 300000 over 3 years: 40000 a year above the basic deduction, 10 %.
        LawCase{{"early-retirement", "300000", "--years", "3", "--on", "2024-06"}, "", "4440.00\n", "", 0},
        // A year's share exactly on a limit takes the lower rate.
        LawCase{{"early-retirement", "288000", "--years", "3", "--on", "2024-06"}, "", "3240.00\n", "", 0},
        LawCase{{"early-retirement", "288000.03", "--years", "3", "--on", "2024-06"}, "", "3240.00\n", "", 0},
        LawCase{{"equity", "500000", "--on", "2024-06"}, "", "97080.00\n", "", 0},
        LawCase{{"equity", "500000", "--on", "2028-01"},
                "",
                "",
                "taxcalc: 'taxcalc equity' is taxed so only from 2019-01-01 to 2027-12-31, not on "
                "2028-01-01\nTry "
                "'taxcalc equity --help' for more information.\n",
                2},
        LawCase{
            {"severance", "1", "--on", "2018-12"},
            "",
            "",
            "taxcalc: severance needs its exempt amount: --exempt LIMIT\nTry 'taxcalc severance --help' for "
            "more information.\n",
            2},
        LawCase{{"severance", "1", "--exempt", "0", "--on", "2018-12"},
                "",
                "",
                "taxcalc: 'taxcalc severance' is taxed so only from 2019-01-01 on, not on 2018-12-01\nTry "
                "'taxcalc "
                "severance --help' for more information.\n",
                2},
        LawCase{{"early-retirement", "1", "--years", "0"},
                "",
                "",
                "taxcalc: --years: '0' is not a whole number of years from 1 to 60\nTry 'taxcalc "
                "early-retirement "
                "--help' for more information.\n",
                2}));

// Classified incomes, each payment on its own: the expenses of rent on both
// sides of 4000 left (after taxes and repairs, repairs capped), a home's
// rate, a transfer's cost, listed shares' dividends on the limits of their
// holding periods, the rounding of a small amount.
LawCase Income(std::vector<std::string> args, std::string out) {
    args.insert(args.begin(), "income");
    args.insert(args.end(), {"--on", "2025-05-01"});
    return LawCase{std::move(args), "", std::move(out), "", 0};
}
LawCase IncomeRefused(std::vector<std::string> args, std::string err) {
    args.insert(args.begin(), "income");
    return LawCase{std::move(args), "", "",
                   "taxcalc: " + std::move(err) + "\nTry 'taxcalc income --help' for more information.\n", 2};
}

INSTANTIATE_TEST_SUITE_P(
    ClassifiedIncomes, LawRun,
    testing::Values(
        Income({"rent", "3000"}, "440.00\n"), Income({"rent", "500"}, "0.00\n"),
        Income({"rent", "4000"}, "640.00\n"), Income({"rent", "4000.01"}, "640.00\n"),
        Income({"rent", "5000"}, "800.00\n"),
        // 5000 - 300 - 800 (of 900 repairs) = 3900 left, at most 4000: less 800.
        Income({"rent", "5000", "--taxes", "300", "--repairs", "900"}, "620.00\n"),
        // A published example: 3500 - 200 taxes - 500 repairs - 800 = 2000.
        Income({"rent", "3500", "--taxes", "200", "--repairs", "500"}, "400.00\n"),
        Income({"rent", "3000", "--housing"}, "220.00\n"),
        Income({"transfer", "500000", "--cost", "320000"}, "36000.00\n"),
        Income({"transfer", "100", "--cost", "200"}, "0.00\n"), Income({"dividend", "10000"}, "2000.00\n"),
        Income({"dividend", "10000", "--listed", "--held", "30"}, "2000.00\n"),
        Income({"dividend", "10000", "--listed", "--held", "31"}, "1000.00\n"),
        Income({"dividend", "10000", "--listed", "--held", "365"}, "1000.00\n"),
        Income({"dividend", "10000", "--listed", "--held", "366"}, "0.00\n"),
        Income({"dividend", "0.05", "--listed", "--held", "200"}, "0.01\n"),
        Income({"interest", "0.03"}, "0.01\n"), Income({"incidental", "10000"}, "2000.00\n"),
        IncomeRefused({"interest", "100", "--cost", "50"}, "'--cost' goes only with KIND transfer"),
        IncomeRefused({"transfer", "100", "--housing"}, "'--housing' goes only with KIND rent"),
        IncomeRefused({"dividend", "100", "--held", "3"},
                      "--held goes with --listed: the days held count for a listed company's shares"),
        IncomeRefused({"dividend", "100", "--listed"},
                      "--listed needs the days the shares were held: --held DAYS"),
        IncomeRefused({"dividend", "100", "--listed", "--held", "-1"},
                      "--held: '-1' is not a number of days from 0 to 100000"),
        IncomeRefused({"wages", "100"},
                      "'wages' is not a KIND: give one of interest, dividend, rent, transfer, incidental"),
        LawCase{{"income", "interest", "100", "--on", "2018-12-31"},
                "",
                "",
                "taxcalc: no rule for classified incomes on 2018-12-31: the rules here begin on "
                "2019-01-01\nTry 'taxcalc income --help' for more information.\n",
                2}));

// A year's business income by the table over the whole year, and the
// halving for individual businesses: on a limit, above the halving's limit,
// in years without it, and by the tables before 2019.
LawCase Business(std::string taxable, std::string year, bool individual, std::string out) {
    std::vector<std::string> args{"business", std::move(taxable), "--year", std::move(year)};
    if (individual) args.emplace_back("--individual-business");
    return LawCase{std::move(args), "", std::move(out), "", 0};
}
LawCase BusinessRefused(std::string year, std::string err) {
    return LawCase{{"business", "100000", "--year", std::move(year)},
                   "",
                   "",
                   "taxcalc: " + std::move(err) + "\nTry 'taxcalc business --help' for more information.\n",
                   2};
}

INSTANTIATE_TEST_SUITE_P(
    BusinessIncome, LawRun,
    testing::Values(
        Business("30000", "2019", false, "1500.00\n"), Business("30000.01", "2019", false, "1500.00\n"),
        Business("300000", "2024", false, "49500.00\n"), Business("300000", "2024", true, "24750.00\n"),
        Business("2500000", "2024", true, "492250.00\n"),
        // 2022: the part up to 1000000 (its tax 284500.00) halved.
        Business("1500000", "2022", true, "317250.00\n"), Business("1500000", "2023", true, "229750.00\n"),
        Business("300000", "2020", true, "49500.00\n"), Business("300000", "2028", true, "49500.00\n"),
        Business("100000", "2015", false, "20250.00\n"), Business("50000", "2005", false, "10750.00\n"),
        BusinessRefused("2018",
                        "the business table changed on 2018-10-01: 2018's business income was taxed "
                        "under each table for its months, which is not answered here"),
        BusinessRefused("2011",
                        "the business table changed on 2011-09-01: 2011's business income was taxed "
                        "under each table for its months, which is not answered here"),
        BusinessRefused("1993", "no business table for 1993: the tables here begin in 1994"),
        LawCase{{"business", "100"},
                "",
                "",
                "taxcalc: the business income needs its tax year: --year YYYY\nTry 'taxcalc business "
                "--help' for more information.\n",
                2}));

// The annual bonus on its own, by the monthly table of the day it is paid.
INSTANTIATE_TEST_SUITE_P(
    Bonus, LawRun,
    testing::Values(
        LawCase{{"--bonus", "36000", "--on", "2024-12"}, "", "1080.00\n", "", 0},
        LawCase{{"--bonus", "36000.01", "--on", "2024-12-31"}, "", "3390.00\n", "", 0},
        LawCase{{"--bonus", "24000", "--on", "2010-12", "--salary", "1400"}, "", "2315.00\n", "", 0},
        LawCase{{"--bonus", "36000.01", "--on", "2024-12", "--json"},
                "",
                "{\"date\":\"2024-12-01\",\"bonus\":\"36000.01\",\"shortfall\":\"0.00\",\"taxed_amount\":"
                "\"36000.01\","
                "\"table_from\":\"2018-10-01\",\"bracket\":\"2\",\"lower_limit\":\"3000.00\",\"upper_limit\":"
                "\"12000.00\",\"rate_percent\":\"10\",\"quick_deduction\":\"210.00\",\"tax\":\"3390.00\","
                "\"after_tax_bonus\":\"32610.01\"}\n",
                "",
                0},
        LawCase{{"--bonus", "1000", "--on", "2028-01-01"},
                "",
                "",
                "taxcalc: the annual bonus is taxed on its own only from 2005-01-01 to 2027-12-31, not on "
                "2028-01-01\n" +
                    kTryHelp,
                2},
        LawCase{{"--bonus", "1000", "--on", "1999-06"},
                "",
                "",
                "taxcalc: the annual bonus is taxed on its own only from 2005-01-01 to 2027-12-31, not on "
                "1999-06-01\n" +
                    kTryHelp,
                2},
        LawCase{{"--bonus", "1000"},
                "",
                "",
                "taxcalc: the bonus needs the date it is paid: --on DATE\n" + kTryHelp,
                2},
        LawCase{{"--bonus", "-5", "--on", "2024-12"}, "", "", "taxcalc: --bonus: '-5' is negative\n", 1},
        LawCase{
            {"--salary", "5", "5000"},
            "",
            "",
            "taxcalc: option '--salary' does not go with 'taxcalc SALARY'; it goes with 'taxcalc bonus'\n" +
                kTryHelp,
            2}));

TEST(LawModes, ExplainOnADateNamesTheTableAndHowTheTaxComesAbout) {
    const ProcessResult today = Taxcalc({"--on", "2024-05", "--explain", "10000"});
    EXPECT_NE(today.out.find("table:            monthly, in force from 2018-10-01, deduction 5000"),
              std::string::npos);
    EXPECT_NE(today.out.find("non-residents' wages and for the annual bonus"), std::string::npos);
    EXPECT_NE(today.out.find("bracket:          2 of 7, 3000 < taxable <= 12000\n"), std::string::npos);
    EXPECT_NE(today.out.find("tax:              290.00 (taxable x rate - quick deduction"),
              std::string::npos);
    EXPECT_NE(today.out.find("after-tax pay:    9710.00\n"), std::string::npos);
    const ProcessResult old = Taxcalc({"--on", "2012-01", "--explain", "8000"});
    EXPECT_NE(old.out.find("deduction 3500"), std::string::npos);
    EXPECT_EQ(old.out.find("non-residents"), std::string::npos);
    EXPECT_EQ(Taxcalc({"--on", "2012-01", "--json", "8000"}).out,
              R"({"date":"2012-01-01","table_from":"2011-09-01","salary":"8000.00","deduction":"3500.00",)"
              R"("taxable":"4500.00","bracket":"2","lower_limit":"1500.00","upper_limit":"4500.00",)"
              R"("rate_percent":"10","quick_deduction":"105.00","tax":"345.00","after_tax_pay":"7655.00"})"
              "\n");
}

// A year carried into its settlement answers as the settlement of the
// same figures does, a payment's tax prepaid as it is withheld.
TEST(LawModes, AYearCarriedIntoTheSettlementIsTheSettlementOfItsFigures) {
    const ProcessResult year = Taxcalc({"year", "--settle", "--labour", "30000"},
                                       "2024-01 30000 4500 2000\n2024-02 30000 4500 2000\n");
    const ProcessResult settle =
        Taxcalc({"settle"}, "year 2024\nwages 60000\nspecial 13000\nlabour 30000\nwithheld 6380\n");
    ASSERT_EQ(settle.exit_code, 0) << settle.err;
    EXPECT_EQ(year.exit_code, 0) << year.err;
    EXPECT_NE(year.out.find("total\t1180.00\t"), std::string::npos);
    EXPECT_EQ(year.out.substr(year.out.find("income\t")), settle.out);
    EXPECT_EQ(Taxcalc({"year", "--labour", "1"}).exit_code, 2);
}

// A donation deducted in full takes no share of the 30 % cap, which is of
// the taxable income before any donation: 40000 less 12000 less 5000.
TEST(LawModes, ADonationDeductedInFullBesideOneCapped) {
    const ProcessResult r =
        Taxcalc({"settle", "--explain"}, "year 2024\nwages 100000\ndonation 20000\ndonation_full 5000\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("deductions\t77000.00\ntaxable\t23000.00\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("note\tdonation_full 5000.00 deducted in full\n"), std::string::npos) << r.out;
}

// The donation's cap is 30 % of the taxable income before it, rounded down:
// 40000.03 x 30 % = 12000.009 is 12000.00, never the 12000.01 above 30 %.
TEST(LawModes, TheDonationCapIsRoundedDown) {
    const ProcessResult r = Taxcalc({"settle", "--explain"}, "year 2024\nwages 100000.03\ndonation 100000\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("deducted up to 12000.00, 30%"), std::string::npos) << r.out;
}

// A payroll sorted by month, more employees than the index holds at first:
// each employee found again when the index has grown.
TEST(LawModes, APayrollSortedByMonthFindsEveryEmployeeAgain) {
    constexpr int kEmployees = 9000;
    std::string input;
    for (int month = 1; month <= 2; ++month) {
        for (int e = 0; e < kEmployees; ++e)
            input += "e" + std::to_string(e) + ",2024-0" + std::to_string(month) + ",8000\n";
    }
    const ProcessResult r = Taxcalc({"year", "--employees"}, input);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "taxcalc: standard input: 9000 employees answered, 0 refused\n");
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3 * kEmployees);
    // The last employee's February counts both months.
    EXPECT_NE(
        r.out.find("e8999\t2024-02\t90.00\t7910.00\t16000.00\t10000.00\t6000.00\t3\t0.00\t180.00\t180.00\n"),
        std::string::npos);
}

// Each payment is withheld on as it was paid: two payments for services of
// 3000 prepay 440.00 each, where one of 6000 would prepay 960.00.
TEST(LawModes, PaymentsOfTheYearAreWithheldOneByOne) {
    const std::string year = "2024-01 10000\n";
    const ProcessResult two = Taxcalc({"year", "--settle", "--labour", "3000", "--labour", "3000"}, year);
    const ProcessResult one = Taxcalc({"year", "--settle", "--labour", "6000"}, year);
    EXPECT_EQ(two.exit_code, 0) << two.err;
    EXPECT_NE(two.out.find("withheld\t1030.00\n"), std::string::npos) << two.out;  // 150.00 + 880.00
    EXPECT_NE(one.out.find("withheld\t1110.00\n"), std::string::npos) << one.out;  // 150.00 + 960.00
    EXPECT_NE(two.out.find("income\t14800.00\n"), std::string::npos) << two.out;   // 10000 + 6000 x 80 %
    EXPECT_EQ(Taxcalc({"year", "--settle", "--bonus", "1", "--bonus", "2"}, year).exit_code, 2);
}

TEST(LawModes, HelpByTheCommandsName) {
    EXPECT_EQ(Taxcalc({"help", "year"}).out, Taxcalc({"year", "--help"}).out);
    EXPECT_EQ(Taxcalc({"help"}).out, Taxcalc({"--help"}).out);
}

TEST(LawModes, SchedulesListsEveryTableWithItsSource) {
    const ProcessResult r = Taxcalc({"--schedules"});
    EXPECT_EQ(r.exit_code, 0);
    for (const char* row :
         {"1994-01-01  2005-12-31  800", "2006-01-01  2008-02-29  1600", "2008-03-01  2011-08-31  2000",
          "2011-09-01  2018-09-30  3500", "2018-10-01  -           5000        monthly",
          "2019-01-01  -           5000        cumulative", "36000 3%, 144000 10%", "source: ", "https://"}) {
        EXPECT_NE(r.out.find(row), std::string::npos) << row;
    }
    const ProcessResult json = Taxcalc({"--schedules", "--json"});
    EXPECT_NE(json.out.find(R"({"upper_limit":null,"rate_percent":"45","quick_deduction":"181920.00"})"),
              std::string::npos);
}

// The window's nine brackets are the 1994 table's: its schedule and the
// data file's, as schedules, are the same to the last figure.
TEST(LawModes, TheWindowsScheduleIsThe1994Table) {
    const ProcessResult window = Taxcalc({"--schedule", "--json"});
    const ProcessResult table = Taxcalc(
        {"--schedule-file", std::string(SCHEDULES_DIR) + "/1994-01-01-monthly.json", "--schedule", "--json"});
    EXPECT_EQ(window.exit_code, 0);
    EXPECT_EQ(window.out, table.out);
}

// Each installed monthly table file is a schedule file too, its deduction
// the default base, and gives the table by date's answers; a cumulative
// table taxes a year's running totals and is refused as a month's schedule.
TEST(LawModes, EveryMonthlyTableFileReadsAsAScheduleFileWithItsDeduction) {
    const std::string dir = std::string(SCHEDULES_DIR) + "/";
    for (const char* date : {"1994-01", "2006-01", "2008-03", "2011-09", "2018-10"}) {
        const std::string file = dir + date + "-01-monthly.json";
        const ProcessResult by_file = Taxcalc({"--schedule-file", file, "--schedule", "--json"});
        EXPECT_EQ(by_file.exit_code, 0) << file << by_file.err;
        EXPECT_EQ(by_file.out, Taxcalc({"--on", date, "--schedule", "--json"}).out) << file;
    }
    EXPECT_EQ(Taxcalc({"--schedule-file", dir + "2011-09-01-monthly.json", "8000"}).out, "345\n");
    const ProcessResult cumulative = Taxcalc({"--schedule-file", dir + "2019-01-01-cumulative.json", "8000"});
    EXPECT_EQ(cumulative.exit_code, 2);
    EXPECT_NE(cumulative.err.find("a cumulative table taxes a tax year's running totals"), std::string::npos)
        << cumulative.err;
}

}  // namespace
