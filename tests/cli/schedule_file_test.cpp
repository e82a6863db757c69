// taxcalc with a schedule of its own: a made-up schedule through every mode
// of the tool, and files that cannot be used.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "run_process.h"

namespace {

using cli_test::ProcessResult;
using cli_test::RunProcess;

const std::string kTaxcalc = TAXCALC_PATH;
const std::vector<std::string> kPointLocale = {"LC_ALL=C"};

// A schedule file in a temporary folder, removed with the fixture.
class ScheduleFile : public testing::Test {
protected:
    std::string Write(const std::string& contents) {
        std::ofstream(path_, std::ios::binary) << contents;
        return path_;
    }
    ProcessResult Taxcalc(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), {"--schedule-file", path_});
        return RunProcess(kTaxcalc, args, input, kPointLocale);
    }
    void TearDown() override { std::remove(path_.c_str()); }

private:
    std::string path_ = testing::TempDir() + "schedule-" + std::to_string(::getpid()) + ".json";
};

// Three brackets, no base amounts: 10 % up to 1000, 12.5 % up to 5000, then
// 33.3 %. The base amounts are worked out: 100 at 1000, 100 + 4000 * 0.125 =
// 600 at 5000. A salary of 4000 (T = 3000) pays 2000 * 0.125 + 100 = 350; a
// salary of 10000 (T = 9000) pays 4000 * 0.333 + 600 = 1932.
constexpr const char* kMadeUp = R"({"brackets": [
  {"upper_limit": "1000", "rate_percent": "10"},
  {"upper_limit": "5000", "rate_percent": "12.5"},
  {"rate_percent": "33.3"}
]})";

TEST_F(ScheduleFile, AMadeUpScheduleInEveryMode) {
    Write(kMadeUp);
    EXPECT_EQ(Taxcalc({"4000"}).out, "350\n");
    EXPECT_EQ(Taxcalc({"10000"}).out, "1932\n");
    EXPECT_EQ(Taxcalc({"--explain", "10000"}).out,
              "salary:           10000\n"
              "base:             1000\n"
              "taxable amount:   9000\n"
              "bracket:          3 of 3, T > 5000, rate 33.3%\n"
              "base amount:      600\n"
              "tax:              1932\n"
              "after-tax pay:    8068\n"
              "marginal rate:    33.3%\n"
              "effective rate:   19.32%\n");
    EXPECT_EQ(Taxcalc({"--json", "4000"}).out,
              R"({"salary":"4000","base":"1000","taxable_amount":"3000","bracket":"2","lower_limit":"1000",)"
              R"("upper_limit":"5000","rate_percent":"12.5","base_amount":"100","tax":"350",)"
              R"("after_tax_pay":"3650","marginal_rate_percent":"12.5","effective_rate_percent":"8.75"})"
              "\n");
    // Gross from net: 3650 is the pay of 4000; a cent more needs 4000.02
    // (4000.01 pays 3650.00875, shown as such, which is short of 3650.01).
    EXPECT_EQ(Taxcalc({"--gross", "3650"}).out, "4000\n");
    EXPECT_EQ(Taxcalc({"--gross", "3650.01"}).out, "4000.02\n");
    EXPECT_EQ(Taxcalc({"--gross", "8068", "1000"}).out, "10000\n");
    EXPECT_EQ(Taxcalc({"--batch", "--bracket"}, "1500\n4000\n10000\nabc\n").out,
              "OK\t50\t1\nOK\t350\t2\nOK\t1932\t3\nERR\tEConvertError\t'abc' is not a valid floating point "
              "value\n");
    EXPECT_EQ(Taxcalc({"--batch", "--gross", "--bracket"}, "3650\n8068\n").out,
              "OK\t4000\t2\nOK\t10000\t3\n");
    const ProcessResult json = Taxcalc({"--batch", "--gross", "--json"}, "3650\n");
    EXPECT_NE(json.out.find(R"("salary":"4000")"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find(R"("bracket":"2")"), std::string::npos) << json.out;
    EXPECT_EQ(Taxcalc({"--schedule"}).out,
              "bracket      lower limit  upper limit  rate         base amount\n"
              "1            -            1000         10%          0\n"
              "2            1000         5000         12.5%        100\n"
              "3            5000         -            33.3%        600\n");
}

// What --schedule --json prints is a schedule file that gives the same
// schedule back.
TEST_F(ScheduleFile, TheScheduleAsJsonReadsBack) {
    Write(kMadeUp);
    const std::string printed = Taxcalc({"--schedule", "--json"}).out;
    EXPECT_EQ(printed,
              R"({"brackets":[{"bracket":"1","lower_limit":null,"upper_limit":"1000","rate_percent":"10",)"
              R"("base_amount":"0"},{"bracket":"2","lower_limit":"1000","upper_limit":"5000",)"
              R"("rate_percent":"12.5","base_amount":"100"},{"bracket":"3","lower_limit":"5000",)"
              R"("upper_limit":null,"rate_percent":"33.3","base_amount":"600"}]})"
              "\n");
    // For programs, whatever the separator; for people, with theirs.
    EXPECT_EQ(Taxcalc({"--schedule", "--json", "--decimal-separator", ","}).out, printed);
    EXPECT_NE(Taxcalc({"--schedule", "--decimal-separator", ","}).out.find(" 12,5% "), std::string::npos);
    Write(printed);
    EXPECT_EQ(Taxcalc({"--schedule", "--json"}).out, printed);
    EXPECT_EQ(Taxcalc({"10000"}).out, "1932\n");
}

struct Unusable {
    const char* contents;
    const char* problem;  // after "taxcalc: FILE: "
};

void PrintTo(const Unusable& c, std::ostream* os) { *os << c.problem; }

class UnusableScheduleFile : public ScheduleFile, public testing::WithParamInterface<Unusable> {};

// Nothing is answered, standard input is not read, the message names the
// file and the place, and the exit status is 2.
TEST_P(UnusableScheduleFile, StopsTheToolBeforeAnyAnswer) {
    const std::string path = Write(GetParam().contents);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"5000"}, {"--batch"}, {"--schedule"}, {"--gross", "4525"}}) {
        const ProcessResult r = Taxcalc(args, "5000\n");
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "taxcalc: " + path + ": " + GetParam().problem + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableScheduleFile,
    testing::Values(
        Unusable{"{\"brackets\": [",
                 "not JSON: parse error at line 1, column 15: syntax error while parsing value - "
                 "unexpected end of input; expected '[', '{', or a literal"},
        // Valid JSON, but a number no double holds (found by fuzzing: it ended the tool).
        Unusable{R"({"brackets": [{"upper_limit": 1e400}]})",
                 "cannot be read as JSON: number overflow parsing '1e400'"},
        Unusable{"[]", "a schedule is an object with an array \"brackets\""},
        // Figures the arithmetic or the writer cannot hold (they once printed
        // a rate as INF% and a tax as 0E309, or cast an infinity to an integer).
        Unusable{
            R"({"brackets": [{"upper_limit": "1000", "rate_percent": "1e-4940"}, {"rate_percent": "10"}]})",
            "bracket 1: \"rate_percent\" is too small to be held: give 0 or at least 1E-4900"},
        Unusable{
            R"({"brackets": [{"upper_limit": "1000", "rate_percent": "1e-4999"}, {"rate_percent": "10"}]})",
            "bracket 1: \"rate_percent\" is too small to be held: give 0 or at least 1E-4900"},
        Unusable{R"({"brackets": [{"upper_limit": "-1e308", "rate_percent": "0"},
                                 {"upper_limit": "1e308", "rate_percent": "100"}, {"rate_percent": "1"}]})",
                 "bracket 3: the tax at the bracket's lower limit is beyond the range of a double"},
        Unusable{R"({"brackets": [{"upper_limit": "1000", "rate_percent": "5", "base_amount": "1e400"},
                                 {"rate_percent": "10"}]})",
                 "bracket 1: \"base_amount\" is not a number within the range of a double"},
        Unusable{
            R"({"brackets": [{"upper_limit": "-1.7e308", "rate_percent": "0"}, {"rate_percent": "100"}]})",
            "bracket 2: the tax of the largest taxable amount would be beyond the range of a double"},
        Unusable{R"({"brackets": []})", "\"brackets\" holds no bracket"},
        // The law's own files add their dates and sources; nothing else.
        Unusable{R"({"brackets": [{"rate_percent": "5"}], "valid_from": "2024-01-01"})",
                 "unknown field \"valid_from\""},
        Unusable{R"({"brackets": [5]})", "bracket 1: a bracket is an object"},
        Unusable{R"({"brackets": [{"upper_limit": "500", "rate_percent": "5"}, {"rate": "10"}]})",
                 "bracket 2: unknown field \"rate\""},
        Unusable{R"({"brackets": [{"upper_limit": "500"}, {"rate_percent": "10"}]})",
                 "bracket 1: \"rate_percent\" is missing"},
        Unusable{R"({"brackets": [{"rate_percent": "5"}, {"rate_percent": "10"}]})",
                 "bracket 1: \"upper_limit\" is missing"},
        Unusable{R"({"brackets": [{"upper_limit": 500, "rate_percent": "5"}, {"rate_percent": "10"}]})",
                 "bracket 1: \"upper_limit\" must be a string such as \"1500\" or null"},
        Unusable{R"({"brackets": [{"upper_limit": "500", "rate_percent": 5}, {"rate_percent": "10"}]})",
                 "bracket 1: \"rate_percent\" must be a string such as \"1500\""},
        Unusable{R"({"brackets": [{"upper_limit": "500", "rate_percent": "5"}, {"upper_limit": "400",
                 "rate_percent": "10"}, {"rate_percent": "10"}]})",
                 "bracket 2: \"upper_limit\" is not above the previous bracket's"},
        Unusable{R"({"brackets": [{"upper_limit": "500", "rate_percent": "5"}, {"upper_limit": "900",
                 "rate_percent": "10"}]})",
                 "bracket 2: the last bracket must be open: its \"upper_limit\" must be null or left out"},
        Unusable{R"({"brackets": [{"upper_limit": null, "rate_percent": "5"}, {"rate_percent": "10"}]})",
                 "bracket 1: only the last bracket can be without an upper limit"},
        Unusable{R"({"brackets": [{"upper_limit": "500", "rate_percent": "101"}, {"rate_percent": "10"}]})",
                 "bracket 1: \"rate_percent\" must be from 0 to 100"},
        Unusable{
            R"({"brackets": [{"upper_limit": "500", "rate_percent": "0.05"}, {"rate_percent": "10",
                 "base_amount": "25"}]})",
            "bracket 2: \"base_amount\" must be the tax at the bracket's lower limit, 0.25, or be left out"},
        Unusable{R"({"brackets": [{"bracket": "2", "upper_limit": "500", "rate_percent": "5"},
                 {"rate_percent": "10"}]})",
                 "bracket 1: \"bracket\" must be \"1\""},
        Unusable{R"({"brackets": [{"upper_limit": "500", "rate_percent": "5"}, {"lower_limit": "400",
                 "rate_percent": "10"}]})",
                 "bracket 2: \"lower_limit\" must be the previous bracket's upper limit"}));

TEST(ScheduleFileMissing, IsNamedWithTheReason) {
    const ProcessResult r =
        RunProcess(kTaxcalc, {"--schedule-file", "/nonexistent/rates.json", "5000"}, {}, kPointLocale);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "taxcalc: /nonexistent/rates.json: cannot be read: No such file or directory\n");
    const ProcessResult usage = RunProcess(kTaxcalc, {"--schedule-file"}, {}, kPointLocale);
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_EQ(usage.err.rfind("taxcalc: option '--schedule-file' needs a file name\n", 0), 0u) << usage.err;
}

}  // namespace
