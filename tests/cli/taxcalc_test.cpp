#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_process.h"

namespace {

using cli_test::CoProcess;
using cli_test::ProcessResult;
using cli_test::RunProcess;
using cli_test::Streams;

const std::string kTaxcalc = TAXCALC_PATH;
// The tool follows the locale; these tests pin it unless they are about it.
const std::vector<std::string> kPointLocale = {"LC_ALL=C"};

ProcessResult Taxcalc(const std::vector<std::string>& args, const std::string& input = {}) {
    return RunProcess(kTaxcalc, args, input, kPointLocale);
}

struct Single {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int exit_code;
};

void PrintTo(const Single& c, std::ostream* os) {
    for (const auto& a : c.args) *os << '[' << a << ']';
}

class SingleCase : public testing::TestWithParam<Single> {};

TEST_P(SingleCase, PrintsAndExits) {
    const Single& c = GetParam();
    const ProcessResult r = Taxcalc(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.exit_code, c.exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    Results, SingleCase,
    testing::Values(
        Single{{"5000"}, "475\n", "", 0}, Single{{"3000", "-1000"}, "475\n", "", 0},
        // A leading minus is a negative salary, not an option.
        Single{{"-800"}, "-90\n", "", 0}, Single{{"--", "-800", "0"}, "-40\n", "", 0},
        // After "--" everything is an operand, a second "--" too.
        Single{{"--", "--help"}, "", "taxcalc: '--help' is not a valid floating point value\n", 1},
        Single{{"--", "--", "5000"}, "", "taxcalc: '--' is not a valid floating point value\n", 1},
        Single{{"1527.64", "1600"}, "-3.618\n", "", 0},
        Single{{"--decimal-separator", ",", "1500,5"}, "25,05\n", "", 0},
        Single{{"--decimal-separator=,", "3E15", "0"}, "1,34999999998463E15\n", "", 0}));

// Gross from net: the smallest salary in cents whose after-tax pay reaches NET.
INSTANTIATE_TEST_SUITE_P(
    Gross, SingleCase,
    testing::Values(
        Single{{"--gross", "4525"}, "5000\n", "", 0}, Single{{"--gross", "4525.01"}, "5000.02\n", "", 0},
        Single{{"--gross", "2825", "1000"}, "3000\n", "", 0}, Single{{"--gross", "-100"}, "-157.89\n", "", 0},
        Single{{"--gross", "--", "-100", "0"}, "-105.26\n", "", 0},
        Single{{"--gross", "--decimal-separator", ",", "4525,01"}, "5000,02\n", "", 0},
        // Beyond the cents the answer is a whole double: the first whose pay, shown
        // with 15 digits, reads 1E20.
        Single{{"--gross", "1e20"}, "181818181818181517312\n", "", 0},
        Single{{"--gross", "1e308"}, "", "taxcalc: '1e308' is beyond the after-tax pay of any salary\n", 1},
        Single{{"--gross", "abc"}, "", "taxcalc: 'abc' is not a valid floating point value\n", 1},
        Single{{"--gross", "4525", "x"}, "", "taxcalc: 'x' is not a valid integer value\n", 1}));

INSTANTIATE_TEST_SUITE_P(
    Failures, SingleCase,
    testing::Values(Single{{"abc"}, "", "taxcalc: 'abc' is not a valid floating point value\n", 1},
                    Single{{""}, "", "taxcalc: '' is not a valid floating point value\n", 1},
                    Single{{"1e309", "abc"}, "", "taxcalc: Floating point overflow\n", 1},
                    Single{{"3000", "1000 "}, "", "taxcalc: '1000 ' is not a valid integer value\n", 1},
                    Single{{"--decimal-separator", ",", "1500.5"},
                           "",
                           "taxcalc: '1500.5' is not a valid floating point value\n",
                           1}));

TEST(TaxcalcUsage, WrongUsageExitsTwoWithAHint) {
    const std::vector<std::vector<std::string>> wrong = {{},
                                                         {"1", "2", "3"},
                                                         {"--bogus", "1"},
                                                         {"--batch", "5000"},
                                                         {"--decimal-separator"},
                                                         {"--decimal-separator", "ab", "1"},
                                                         {"--decimal-separator", "5", "1"},
                                                         {"--help=x"},
                                                         {"--batch=yes"},
                                                         {"--gross"},
                                                         {"--schedule", "5000"},
                                                         {"--schedule", "--batch"},
                                                         {"--batch", "--bracket", "--gross=1"}};
    for (const auto& args : wrong) {
        const ProcessResult r = Taxcalc(args);
        EXPECT_EQ(r.exit_code, 2) << testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Try 'taxcalc --help'"), std::string::npos) << r.err;
    }
}

// With --json, a program reading the answer gets the usage error too.
TEST(TaxcalcUsage, WithJsonTheUsageErrorIsAJsonObject) {
    const ProcessResult r = Taxcalc({"--batch", "--json", "--bracket"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out,
              "{\"error\":{\"class\":\"EUsage\",\"message\":\"--json carries the bracket already; drop "
              "--bracket\"}}\n");
}

TEST(TaxcalcUsage, SaysWhatIsWrong) {
    EXPECT_EQ(Taxcalc({"--batch=yes"}).err.rfind("taxcalc: option '--batch' takes no value\n", 0), 0u);
    EXPECT_EQ(Taxcalc({"--bogus"}).err.rfind("taxcalc: unknown option '--bogus'\n", 0), 0u);
}

TEST(TaxcalcUsage, HelpAndVersion) {
    const ProcessResult help = Taxcalc({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.out.rfind("Usage: taxcalc", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--batch"), std::string::npos);
    const ProcessResult version = Taxcalc({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out.rfind("taxcalc ", 0), 0u) << version.out;
}

TEST(TaxcalcLocale, FollowsTheLocaleUnlessOverridden) {
    const std::vector<std::string> german = {"LC_ALL=de_DE.UTF-8", "LOCPATH=" TEST_LOCALES};
    EXPECT_EQ(RunProcess(kTaxcalc, {"1500,5"}, {}, german).out, "25,05\n");
    EXPECT_EQ(RunProcess(kTaxcalc, {"--decimal-separator", ".", "1500.5"}, {}, german).out, "25.05\n");
    const std::vector<std::string> pashto = {"LC_ALL=ps_AF.UTF-8", "LOCPATH=" TEST_LOCALES};
    EXPECT_EQ(RunProcess(kTaxcalc, {"1500.5"}, {}, pashto).out, "25.05\n");
}

TEST(TaxcalcBatch, AnswersEveryLineInOrder) {
    const std::string input =
        "5000\n"  // base defaults to 1000
        "3000\t-1000\n"
        "abc\t1000\n"
        "abc\txyz\n"  // only the salary is reported
        "1e309\tabc\n"
        "3000\t1000 \n"     // the trailing blank belongs to the base
        "\n"                // an empty line is an empty salary
        "1500.5\r\n"        // CR LF line ends
        "3000\t$FFFFFFFF";  // a last line without a newline
    const ProcessResult r = Taxcalc({"--batch"}, input);
    EXPECT_EQ(r.exit_code, 1);  // some lines were rejected
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "OK\t475\n"
              "OK\t475\n"
              "ERR\tEConvertError\t'abc' is not a valid floating point value\n"
              "ERR\tEConvertError\t'abc' is not a valid floating point value\n"
              "ERR\tEOverflow\tFloating point overflow\n"
              "ERR\tEConvertError\t'1000 ' is not a valid integer value\n"
              "ERR\tEConvertError\t'' is not a valid floating point value\n"
              "OK\t25.05\n"
              "OK\t325.15\n");
}

TEST(TaxcalcBatch, EmptyInputGivesNoOutput) {
    const ProcessResult r = Taxcalc({"--batch"}, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
}

TEST(TaxcalcBatch, ExitsOneWhenAnyLineIsRejected) {
    EXPECT_EQ(Taxcalc({"--batch"}, "5000\n1500\t1000\n").exit_code, 0);
    const ProcessResult r = Taxcalc({"--batch"}, "x\n5000\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "ERR\tEConvertError\t'x' is not a valid floating point value\nOK\t475\n");
    EXPECT_EQ(r.err, "");
}

// Texts echoed in messages, and how they are shown: control bytes and the
// backslash escaped, other bytes, UTF-8 or not, intact.
struct Echo {
    std::string salary;
    std::string shown;
};
const std::vector<Echo>& Echoes() {
    static const std::vector<Echo> echoes = {
        {std::string("1\0002", 3), "1\\x002"},
        {"\x1b[31m", "\\x1b[31m"},
        {"a\rb", "a\\rb"},
        {"a\\b", "a\\\\b"},
        {"\x7f\x01", "\\x7f\\x01"},
        {"\xff\xfe\xc3", "\xff\xfe\xc3"},
        {"\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5\xe5\xbd\x93\xe6\x9c\x88\xe8\x96\xaa\xe9\x87\x91",
         "\xe8\xaf\xb7\xe8\xbe\x93\xe5\x85\xa5\xe5\xbd\x93\xe6\x9c\x88\xe8\x96\xaa\xe9\x87\x91"},
    };
    return echoes;
}

// Every answer stays one line of text.
TEST(TaxcalcBatch, EscapesControlBytesInMessages) {
    const std::vector<Echo>& echoes = Echoes();
    std::string input, expected;
    for (const auto& e : echoes) {
        input += e.salary + "\n";
        expected += "ERR\tEConvertError\t'" + e.shown + "' is not a valid floating point value\n";
    }
    // A tab inside the base, and a CR before the line's own CR LF.
    input += "3000\t1\t2\n3000\t1\r\r\n";
    expected +=
        "ERR\tEConvertError\t'1\\t2' is not a valid integer value\n"
        "ERR\tEConvertError\t'1\\r' is not a valid integer value\n";
    EXPECT_EQ(Taxcalc({"--batch"}, input).out, expected);
}

// A script that writes one line and waits for its answer must get it while
// its input is still open.
TEST(TaxcalcBatch, AnswersEachLineAsSoonAsItArrives) {
    CoProcess tool(kTaxcalc, {"--batch"}, kPointLocale);
    constexpr int kHangGuardMs = 20'000;
    tool.Send("5000\n");
    EXPECT_EQ(tool.ReadLine(kHangGuardMs), "OK\t475\n");
    tool.Send("abc\n1500.5\n");
    EXPECT_EQ(tool.ReadLine(kHangGuardMs), "ERR\tEConvertError\t'abc' is not a valid floating point value\n");
    EXPECT_EQ(tool.ReadLine(kHangGuardMs), "OK\t25.05\n");
    tool.Send("3000\t10");  // half a line: no answer yet
    tool.Send("00\n");
    EXPECT_EQ(tool.ReadLine(kHangGuardMs), "OK\t175\n");
    EXPECT_EQ(tool.Finish(), 1);
}

// Lines cross the tool's read and write blocks; every one must come back once.
TEST(TaxcalcBatch, ManyLinesAndHugeLines) {
    std::string input;
    std::string expected;
    for (int i = 0; i < 100'000; ++i) {
        if (i % 3 == 0) {
            input += "5000\n";
            expected += "OK\t475\n";
        } else if (i % 3 == 1) {
            input += "1500\t1000\r\n";
            expected += "OK\t25\n";
        } else {
            input += "x\n";
            expected += "ERR\tEConvertError\t'x' is not a valid floating point value\n";
        }
    }
    // A line of the longest length is a case; one byte more is refused
    // without being kept, and the next line is answered as usual.
    const std::string digits(1 << 20, '7');
    input += digits + "\n5000\n";
    expected += "ERR\tEConvertError\t'" + digits + "' is not a valid floating point value\nOK\t475\n";
    input += digits + "7\n5000\n" + digits + "77";
    const std::string too_long =
        "ERR\tELineTooLong\tthe line is longer than 1048576 bytes; the rest of it was skipped\n";
    expected += too_long + "OK\t475\n" + too_long;
    const ProcessResult r = Taxcalc({"--batch"}, input);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.out == expected) << "output differs; " << r.out.size() << " vs " << expected.size()
                                   << " bytes";
}

// A line that never ends (here 64 MiB of zero bytes) is one refused line,
// answered once its end comes; what is kept of it stays at the limit.
TEST(TaxcalcBatch, ALineWithoutEndIsRefusedNotStored) {
    const ProcessResult r = Taxcalc({"--batch", "--json"}, std::string(64 << 20, '\0') + "\n5000\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(
        r.out.substr(0, r.out.find('\n')),
        R"({"error":{"class":"ELineTooLong","message":"the line is longer than 1048576 bytes; the rest )"
        R"(of it was skipped"}})");
    EXPECT_NE(r.out.find("\"tax\":\"475\""), std::string::npos);
}

TEST(TaxcalcBatch, HonoursTheSeparatorOption) {
    const ProcessResult r = Taxcalc({"--batch", "--decimal-separator", ","}, "1527,64\t1600\n1500.5\n");
    EXPECT_EQ(r.out, "OK\t-3,618\nERR\tEConvertError\t'1500.5' is not a valid floating point value\n");
}

}  // namespace

namespace {

TEST(TaxcalcExplain, ShowsHowTheTaxComesAbout) {
    const ProcessResult r = Taxcalc({"--explain", "101000.01"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out,
              "salary:           101000.01\n"
              "base:             1000\n"
              "taxable amount:   100000.01\n"
              "bracket:          9 of 9, T > 100000, rate 45%\n"
              "base amount:      29625\n"
              "tax:              29625.0045\n"
              "after-tax pay:    71375.0055\n"
              "marginal rate:    45%\n"
              "effective rate:   29.3316847196352%\n");
}

TEST(TaxcalcExplain, TaxLineIsTheResult) {
    for (const auto& [salary, base] : std::vector<std::pair<std::string, std::string>>{
             {"1527.64", "1600"}, {"3E15", "0"}, {"1500", "1000"}, {"0", "1000"}}) {
        const std::string result = Taxcalc({salary, base}).out;
        const std::string explained = Taxcalc({"--explain", salary, base}).out;
        EXPECT_NE(explained.find("\ntax:              " + result), std::string::npos) << explained;
    }
}

// The tax per salary is undefined for a zero salary and beyond the double
// range for a denormal one; either is said in words, and promptly.
TEST(TaxcalcExplain, SaysWhereThereIsNoEffectiveRate) {
    struct Case {
        std::vector<std::string> args;
        std::string rate;
    };
    for (const auto& c : std::vector<Case>{
             {{"0"}, "none (the salary is zero)"},
             {{"-0", "0"}, "none (the salary is zero)"},
             {{"1e-310"}, "beyond the range of a double"},
             {{"2.7e-305"}, "beyond the range of a double"},
             {{"5e-324"}, "beyond the range of a double"},
             {{"-1.1e-308"}, "beyond the range of a double"},
             {{"1e-299", "-2147483648"}, "beyond the range of a double"},
             // Tiny but still finite: -50 / 1e-300 is -5E301 %.
             {{"1e-300"}, "-5E303%"},
         }) {
        std::vector<std::string> args{"--explain"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Taxcalc(args);
        EXPECT_EQ(r.exit_code, 0) << c.args[0];
        EXPECT_NE(r.out.find("\neffective rate:   " + c.rate + "\n"), std::string::npos) << r.out;
    }
}

// A failed write is a failure: every mode checks its output, and says which
// stream failed.
TEST(TaxcalcOutput, AFailedWriteIsAFailure) {
    const Streams full{std::nullopt, "/dev/full", false};
    const Streams closed{std::nullopt, std::nullopt, true};
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"5000"}, {"--explain", "5000"}, {"--help"}, {"--version"}, {"--batch"}}) {
        const ProcessResult r = RunProcess(kTaxcalc, args, "5000\n", kPointLocale, full);
        EXPECT_EQ(r.exit_code, 1) << args[0];
        EXPECT_EQ(r.err, "taxcalc: standard output: No space left on device\n") << args[0];
        const ProcessResult c = RunProcess(kTaxcalc, args, "5000\n", kPointLocale, closed);
        EXPECT_EQ(c.exit_code, 1) << args[0];
        EXPECT_EQ(c.err, "taxcalc: standard output: Bad file descriptor\n") << args[0];
    }
}

TEST(TaxcalcOutput, AFailedReadIsAFailure) {
    const ProcessResult r =
        RunProcess(kTaxcalc, {"--batch"}, "", kPointLocale, Streams{"/", std::nullopt, false});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "taxcalc: standard input: Is a directory\n");
}

// A text from the command line reaches the terminal escaped as batch mode
// escapes it: no escape sequence of its own ever runs there.
TEST(TaxcalcMessages, EscapeWhatTheCommandLineEchoes) {
    for (const Echo& e : Echoes()) {
        if (e.salary.find('\0') != std::string::npos) continue;  // no argument holds a NUL
        const ProcessResult r = Taxcalc({e.salary});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, "taxcalc: '" + e.shown + "' is not a valid floating point value\n");
    }
    EXPECT_EQ(Taxcalc({"--bogus\x1b[2J"}).err.rfind("taxcalc: unknown option '--bogus\\x1b[2J'\n", 0), 0u);
}

// "-h" is a number like "-800", as documented; a hint follows the message.
TEST(TaxcalcMessages, AShortOptionGetsAHintToTheHelp) {
    for (const char* option : {"-h", "-v", "-help"}) {
        const ProcessResult r = Taxcalc({option});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err,
                  std::string("taxcalc: '") + option +
                      "' is not a valid floating point value\nTry 'taxcalc --help' for more information.\n");
    }
    EXPECT_EQ(Taxcalc({"abc"}).err, "taxcalc: 'abc' is not a valid floating point value\n");
}

// With --json a script reads one format: a rejected case is an error object
// on standard output, with the exit status of a rejection.
TEST(TaxcalcJson, ARejectedCaseIsAnErrorObject) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--json", "abc"}, {"--json", "--gross", "abc"}}) {
        const ProcessResult r = Taxcalc(args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(
            r.out,
            R"({"error":{"class":"EConvertError","message":"'abc' is not a valid floating point value"}})"
            "\n");
    }
    EXPECT_EQ(
        Taxcalc({"--json", "--gross", "1e308"}).out,
        R"({"error":{"class":"ERangeError","message":"'1e308' is beyond the after-tax pay of any salary"}})"
        "\n");
}

// JSON is for programs: its figures have the point, whatever the locale or
// the separator option; the input is still read with the user's separator.
TEST(TaxcalcJson, FiguresAlwaysHaveThePoint) {
    const std::vector<std::string> german = {"LC_ALL=de_DE.UTF-8", "LOCPATH=" TEST_LOCALES};
    for (const auto& [args, env] : std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
             {{"--json", "1500,5"}, german},
             {{"--json", "--decimal-separator", ",", "1500,5"}, kPointLocale}}) {
        const ProcessResult r = RunProcess(kTaxcalc, args, {}, env);
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_NE(r.out.find(R"("salary":"1500.5")"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(R"("tax":"25.05")"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(R"("effective_rate_percent":"1.66944351882706")"), std::string::npos) << r.out;
    }
    const ProcessResult gross = RunProcess(kTaxcalc, {"--batch", "--gross", "--json"}, "4525,01\n", german);
    EXPECT_NE(gross.out.find(R"("salary":"5000.02")"), std::string::npos) << gross.out;
    // The plain output keeps the user's separator.
    EXPECT_NE(RunProcess(kTaxcalc, {"--explain", "1500,5"}, {}, german).out.find("tax:              25,05\n"),
              std::string::npos);
}

TEST(TaxcalcUsage, GrossNamesNet) {
    EXPECT_EQ(Taxcalc({"--gross"}).err, "taxcalc: missing NET\nTry 'taxcalc --help' for more information.\n");
    EXPECT_EQ(Taxcalc({"--gross", "1", "2", "3"})
                  .err.rfind("taxcalc: too many operands: give NET and at most BASE\n", 0),
              0u);
    EXPECT_EQ(Taxcalc({"--batch", "--gross", "1"}).err.rfind("taxcalc: --batch takes no NET or BASE\n", 0),
              0u);
    EXPECT_EQ(Taxcalc({}).err.rfind("taxcalc: missing SALARY\n", 0), 0u);
}

TEST(TaxcalcExplain, FailsAsTheCalculationDoes) {
    const ProcessResult r = Taxcalc({"--explain", "abc"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "taxcalc: 'abc' is not a valid floating point value\n");
    EXPECT_EQ(Taxcalc({"--explain", "--batch"}).exit_code, 2);
    EXPECT_EQ(Taxcalc({"--bracket", "5000"}).exit_code, 2);
}

TEST(TaxcalcGross, ExplainsTheSalaryFound) {
    const ProcessResult r = Taxcalc({"--gross", "--explain", "4525.01"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out.rfind("salary:           5000.02\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nafter-tax pay:    4525.017\n"), std::string::npos) << r.out;
}

TEST(TaxcalcGross, InBatchMode) {
    const ProcessResult r =
        Taxcalc({"--batch", "--gross"}, "4525\t1000\n2825\n-100\t1000\n1e308\nabc\n4525\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out,
              "OK\t5000\nOK\t3000\nOK\t-157.89\n"
              "ERR\tERangeError\t'1e308' is beyond the after-tax pay of any salary\n"
              "ERR\tEConvertError\t'abc' is not a valid floating point value\nOK\t5000\n");
    EXPECT_EQ(Taxcalc({"--batch", "--gross", "--bracket"}, "4525\n71375.01\n").out,
              "OK\t5000\t3\nOK\t101000.02\t9\n");
}

// The schedule as the calculation holds it.
TEST(TaxcalcSchedule, PrintsEveryBracket) {
    const ProcessResult r = Taxcalc({"--schedule"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out,
              "bracket      lower limit  upper limit  rate         base amount\n"
              "1            -            500          5%           0\n"
              "2            500          2000         10%          25\n"
              "3            2000         5000         15%          175\n"
              "4            5000         20000        20%          625\n"
              "5            20000        40000        25%          3625\n"
              "6            40000        60000        30%          8625\n"
              "7            60000        80000        35%          14625\n"
              "8            80000        100000       40%          21625\n"
              "9            100000       -            45%          29625\n");
}

TEST(TaxcalcBatch, BracketColumnOnlyWhenAskedFor) {
    const std::string input = "1500\n1500.01\nabc\n101000.01\n";
    EXPECT_EQ(Taxcalc({"--batch", "--bracket"}, input).out,
              "OK\t25\t1\nOK\t25.001\t2\nERR\tEConvertError\t'abc' is not a valid floating point value\n"
              "OK\t29625.0045\t9\n");
    EXPECT_EQ(Taxcalc({"--batch"}, input).out,
              "OK\t25\nOK\t25.001\nERR\tEConvertError\t'abc' is not a valid floating point value\n"
              "OK\t29625.0045\n");
}

// Every option the helps name (the program's and each command's) is
// documented in the manual page, and the other way round.
TEST(TaxcalcManual, AgreesWithTheHelp) {
    std::ifstream page(MANUAL_PAGE);
    ASSERT_TRUE(page.good());
    const std::string manual((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    const std::string help = Taxcalc({"--help"}).out + Taxcalc({"year", "--help"}).out +
                             Taxcalc({"bonus", "--help"}).out + Taxcalc({"schedules", "--help"}).out +
                             Taxcalc({"pay", "--help"}).out + Taxcalc({"settle", "--help"}).out +
                             Taxcalc({"severance", "--help"}).out + Taxcalc({"income", "--help"}).out +
                             Taxcalc({"business", "--help"}).out;
    const std::regex option("--[a-z][a-z-]+");
    std::set<std::string> in_help, in_manual;
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it)
        in_help.insert(it->str());
    std::string unescaped = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
    for (std::sregex_iterator it(unescaped.begin(), unescaped.end(), option), end; it != end; ++it) {
        in_manual.insert(it->str());
    }
    EXPECT_EQ(in_help, in_manual);
    EXPECT_FALSE(in_help.empty());
}

// Each command that taxcalc and the engine both have takes the same inputs
// at both doors: an option (--non-resident) or an operand (KIND) of the
// command's usage is an input of the engine's command of that name
// (non_resident, kind), and the other way round; the forms of an answer
// (--explain, --json) are taxcalc's own.
TEST(TaxcalcAnswer, EachCommandTakesTheEnginesInputs) {
    const std::string engine = Taxcalc({"answer", "--help"}).out;
    for (const std::string command :
         {"bonus", "pay", "severance", "early-retirement", "equity", "income", "business"}) {
        std::set<std::string> engine_inputs;
        std::istringstream lines(engine);
        bool in_command = false;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("  ") && !line.starts_with("    "))
                in_command = line == "  " + command + ":" || line.starts_with("  " + command + ": ");
            else if (in_command && line.starts_with("    "))
                engine_inputs.insert(line.substr(4, line.find(' ', 4) - 4));
        }
        // The usage lines that are the command's (the lump sums share one
        // usage), after its name.
        std::string usage;
        std::istringstream help(Taxcalc({command, "--help"}).out);
        bool mine = false;
        for (std::string line;
             std::getline(help, line) && (line.starts_with("Usage:") || line.starts_with(" "));) {
            if (const std::size_t at = line.find("taxcalc "); at != std::string::npos) {
                mine = line.compare(at, 8 + command.size() + 1, "taxcalc " + command + " ") == 0;
                if (mine) line = line.substr(at + 8 + command.size());
            }
            if (mine) usage += line + "\n";
        }
        // An option with the value it takes (--on DATE), or an operand.
        const std::regex word(R"(--([a-z][a-z-]+)( [A-Z]+)?|\b([A-Z][A-Z]+)\b)");
        std::set<std::string> taxcalc_inputs;
        for (std::sregex_iterator it(usage.begin(), usage.end(), word), end; it != end; ++it) {
            std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[3].str();
            for (char& c : name)
                c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name != "explain" && name != "json") taxcalc_inputs.insert(name);
        }
        EXPECT_EQ(taxcalc_inputs, engine_inputs) << command << "\n" << usage;
        EXPECT_FALSE(engine_inputs.empty()) << command;
    }
}

// The manual's synopsis of each command names the options its help's usage
// names: the two are written apart, and drifted once.
TEST(TaxcalcManual, SynopsisAgreesWithEachUsage) {
    std::ifstream page(MANUAL_PAGE);
    ASSERT_TRUE(page.good());
    std::string manual((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    manual = std::regex_replace(manual, std::regex(R"(\\f[BIR]|\\)"), "");
    const std::string synopsis = manual.substr(manual.find(".SH SYNOPSIS"),
                                               manual.find(".SH DESCRIPTION") - manual.find(".SH SYNOPSIS"));
    const std::regex option("--[a-z][a-z-]+");
    const auto options = [&](const std::string& text) {
        std::set<std::string> found;
        for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
            found.insert(it->str());
        return found;
    };
    for (const std::string command : {"year", "bonus", "schedules", "pay", "settle", "severance",
                                      "early-retirement", "equity", "income", "business", "answer"}) {
        // The usage lines of the command's help that are the command's.
        std::string usage;
        std::istringstream help(Taxcalc({command, "--help"}).out);
        bool in_usage = false;
        for (std::string line;
             std::getline(help, line) && (line.starts_with("Usage:") || line.starts_with(" "));) {
            if (line.find("taxcalc ") != std::string::npos)
                in_usage = line.find("taxcalc " + command + " ") != std::string::npos ||
                           line.ends_with("taxcalc " + command);
            if (in_usage) usage += line + "\n";
        }
        // The manual's entries for it: from ".B taxcalc COMMAND" to the next break.
        std::string entries;
        for (std::size_t at = synopsis.find(".B taxcalc " + command + "\n"); at != std::string::npos;
             at = synopsis.find(".B taxcalc " + command + "\n", at + 1)) {
            const std::size_t end = synopsis.find("\n.", synopsis.find('\n', at));
            entries += synopsis.substr(at, end - at);
        }
        ASSERT_FALSE(usage.empty()) << command;
        ASSERT_FALSE(entries.empty()) << command;
        EXPECT_EQ(options(usage), options(entries)) << command << "\nhelp:\n"
                                                    << usage << "manual:\n"
                                                    << entries;
    }
}

}  // namespace
