// The engine from outside: requests as a program sends them, answers and
// errors as it reads them.

#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/commands.h"
#include "engine/json_reader.h"
#include "engine/schema.h"

namespace {

struct Answered {
    const char* request;
    const char* answer_contains;
};

class AnswersTest : public testing::TestWithParam<Answered> {};

TEST_P(AnswersTest, EveryCommandAnswersFromItsInputs) {
    std::string answer;
    ASSERT_TRUE(engine::Answer(GetParam().request, answer)) << answer;
    EXPECT_NE(answer.find(GetParam().answer_contains), std::string::npos) << answer;
    EXPECT_EQ(answer.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AnswersTest,
    testing::Values(
        Answered{R"({"command":"pay","kind":"labour","amount":"30000.00","on":"2026-03-01"})",
                 R"("tax":"5200.00","after_tax":"24800.00")"},
        // A whole number of yuan is an amount as well as its text.
        Answered{R"({"command":"pay","kind":"author","amount":4078,"on":"2024-05-01"})",
                 R"("payment":"4078.00")"},
        Answered{
            R"({"command":"pay","kind":"labour","amount":"800.00","on":"2024-05-01","non_resident":true})",
            R"("resident":false)"},
        Answered{R"({"command":"month","salary":"8000","on":"2024-03-01"})", R"("tax":"90.00")"},
        Answered{R"({"command":"month","net":"7910.00","on":"2024-03-01"})", R"("salary":"8000.00")"},
        Answered{R"({"command":"month","salary":"8000","base":"800","on":"2005-03-01"})",
                 R"("deduction":"800.00")"},
        Answered{R"({"command":"bonus","amount":"36000.01","on":"2024-12-01"})", R"("tax":"3390.00")"},
        Answered{R"({"command":"severance","amount":"300000","exempt":"200000","on":"2024-01-01"})",
                 R"("tax":"7480.00")"},
        Answered{R"({"command":"early-retirement","amount":"300000","years":3,"on":"2024-01-01"})",
                 R"("years":"3")"},
        Answered{R"({"command":"equity","amount":"300000","on":"2024-01-01"})", R"("tax":"43080.00")"},
        Answered{R"({"command":"settle","year":2024,"wages":"100000.00","withheld":"3000.00"})",
                 R"("result":{"kind":"refund","amount":"1520.00"})"},
        // The donation goes where it costs least: 1800 to the wages, 3200 to the bonus.
        Answered{R"({"command":"settle","year":"2024","wages":"66000","bonus":"36000","donation":"5000",)"
                 R"("withheld":"1180","explain":true})",
                 R"("bonus_donation":"3200.00")"},
        Answered{R"({"command":"year","months":[{"month":"2024-01","salary":"30000","special":"4500",)"
                 R"("additional":"2000"},{"month":"2024-02","salary":"30000","special":"4500",)"
                 R"("additional":"2000"}],"bonus":"36000"})",
                 R"("cheaper":"combined")"},
        Answered{R"({"command":"year","months":[{"month":"2024-01","salary":"24945"}],"gross":true})",
                 // 25561.86 - 3 % of (25561.86 - 5000) = 24945.00
                 R"({"month":"2024-01","salary":"25561.86")"},
        Answered{R"({"command":"year","months":[{"month":"2024-01","salary":"30000"}],"settle":true,)"
                 R"("labour":["3000","3000"]})",
                 R"("settlement":{)"},
        Answered{
            R"({"command":"income","kind":"rent","amount":"5000","taxes":"300","repairs":"900",)"
            R"("on":"2025-05-01"})",
            R"("repairs":"800.00","left":"3900.00","expenses":"800.00","home":false,"taxable":"3100.00")"},
        Answered{
            R"({"command":"income","kind":"dividend","amount":"10000","listed":true,"held":200,)"
            R"("on":"2025-05-01"})",
            R"("held_days":"200","counted_percent":"50","taxable":"5000.00","rate_percent":"20","tax":"1000.00")"},
        Answered{
            R"({"command":"business","taxable":"2500000","year":2024,"individual_business":true})",
            R"("halving":{"limit":"2000000.00","within_limit":"2000000.00","tax_within_limit":"634500.00",)"
            R"("percent":"50"},"reduction":"317250.00","payable":"492250.00"})"},
        Answered{R"({"command":"business","taxable":"300000","year":2020,"individual_business":true})",
                 R"("halving":null,"reduction":"0.00","payable":"49500.00")"},
        // From a take-home pay, contributions following the salary found:
        // 14845.36 - 3340.21 (8 + 2 + 0.5 + 12 %, item by item) - 3 % of
        // (14845.36 - 5000 - 3340.21) = 11310.00.
        Answered{R"({"command":"year","months":[{"month":"2025-01","salary":"11310"}],"gross":true,)"
                 R"("contribution_rates":[8,2,"0.5",12]})",
                 R"({"month":"2025-01","salary":"14845.36","withheld":"195.15","take_home":"11310.00")"},
        // A member given as null is as if not given.
        Answered{
            R"({"command":"pay","kind":"royalty","amount":"100000","on":"2024-01-01","non_resident":null})",
            R"("tax":"16000.00")"},
        // The year form's helpers. Two children, one at half, and a shared
        // parent's agreed 1000 as typed: 2000 + 1000 + 1000 a month, for a year.
        Answered{R"({"command":"deductions","year":2024,"months":12,"choices":[)"
                 R"({"item":"children_education","count":2,"halves":1},)"
                 R"({"item":"elderly_support_shared","share":"1,000"}]})",
                 R"("monthly":"4000.00","months":"12","amount":"48000.00")"},
        // Before 2022 there was no infant care: it counts nothing.
        Answered{R"({"command":"deductions","year":2021,"choices":[{"item":"infant_care"}]})",
                 R"("monthly":"0.00")"},
        Answered{R"({"command":"deduction_items","year":2021})", R"("id":"infant_care",)"},
        Answered{R"({"command":"contribution_items","language":"zh"})",
                 R"({"id":"pension","label":"养老保险")"},
        // The base held at its upper limit, each item half up on its own.
        Answered{
            R"({"command":"contributions","base":"３０，０００","upper":"25000","rates":[)"
            R"({"item":"pension","percent":"8"},{"item":"unemployment","percent":"0.5"}]})",
            R"("base":"25000.00","items":[{"id":"pension","amount":"2000.00"},{"id":"medical","amount":"0.00"},)"
            R"({"id":"unemployment","amount":"125.00"},{"id":"housing_fund","amount":"0.00"}],"total":"2125.00")"},
        // What the year brings to its settlement: the bonus's own tax withheld too.
        Answered{R"({"command":"year","months":[{"month":"2024-01","salary":"30000","special":"4500"}],)"
                 R"("bonus":"36000","carry":true})",
                 R"("settlement_input":{"year":"2024","wages":"30000.00",)"},
        // An amount as typed, and an exact sum: 1000 + nothing - 200.
        Answered{R"({"command":"amount","text":"1.5万"})", R"({"amount":"15000.00"})"},
        Answered{
            R"({"command":"sum","amounts":[{"amount":"1,000"},{"amount":""},{"amount":"200","less":true}]})",
            R"({"sum":"800.00"})"},
        Answered{
            R"({"command":"year_rules"})",
            R"({"first_year":"2019","from_january_since":"2020-07-01","low_earner_since":"2021-01-01"})"}));

struct Refused {
    const char* request;
    const char* error_class;
    const char* field;  // "" for none
    int line;           // 0 for none
    const char* message_contains;
};

class RefusalsTest : public testing::TestWithParam<Refused> {};

TEST_P(RefusalsTest, ABadRequestGetsOneErrorNamingItsInput) {
    std::string answer;
    ASSERT_FALSE(engine::Answer(GetParam().request, answer)) << answer;
    const std::string head = std::string(R"({"error":{"class":")") + GetParam().error_class + "\"";
    EXPECT_EQ(answer.rfind(head, 0), 0U) << answer;
    const std::string field = std::string(R"("field":")") + GetParam().field + "\"";
    EXPECT_EQ(answer.find(field) != std::string::npos, *GetParam().field != '\0') << answer;
    const std::string line = "\"line\":" + std::to_string(GetParam().line) + "}";
    EXPECT_EQ(answer.find(line) != std::string::npos, GetParam().line != 0) << answer;
    EXPECT_NE(answer.find(GetParam().message_contains), std::string::npos) << answer;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RefusalsTest,
    testing::Values(
        Refused{"", "ERequest", "", 0, "not a JSON object"},
        Refused{
            R"({"command":"deductions","year":2024,"choices":[{"item":"children_education"},{"item":"pets"}]})",
            "ERequest", "choices", 2, "'pets' is not one of children_education"},
        Refused{
            R"({"command":"deductions","year":2024,"choices":[{"item":"infant_care"},{"item":"infant_care"}]})",
            "ERequest", "choices", 2, "twice"},
        // The law's own refusals name the item.
        Refused{R"({"command":"deductions","year":2024,"choices":[{"item":"housing_loan_interest"},)"
                R"({"item":"housing_rent_small_city"}]})",
                "ERequest", "choices", 2, "one"},
        Refused{R"({"command":"deductions","year":2024,"language":"zh","choices":[)"
                R"({"item":"elderly_support_shared","share":"2000"}]})",
                "ERequest", "choices", 1, "1500.00"},
        Refused{
            R"({"command":"deductions","year":2024,"choices":[{"item":"elderly_support_shared","share":"x"}]})",
            "EAmount", "choices", 1, "x"},
        Refused{
            R"({"command":"contributions","base":"30000","rates":[{"item":"housing_fund","percent":"13"}]})",
            "ERequest", "rates", 1, "12"},
        Refused{R"({"command":"contributions","lower":"1.234"})", "EAmount", "lower", 0, "1.234"},
        Refused{R"({"command":"amount","text":""})", "EAmount", "text", 0, "empty"},
        Refused{R"({"command":"sum","amounts":[{"amount":"5"},{"amount":"x"}]})", "EAmount", "amounts", 2,
                "x"},
        // A sum below zero, and one beyond the largest amount.
        Refused{R"({"command":"sum","amounts":[{"amount":"100","less":true}]})", "EAmount", "amounts", 0,
                "negative"},
        Refused{R"({"command":"sum","amounts":[{"amount":"999999999999.99"},{"amount":"0.01"}]})", "EAmount",
                "amounts", 2, "0.01"},
        Refused{"[1,2]", "ERequest", "", 0, "not a JSON object"},
        Refused{R"({"command":"pay","kind":"labour","amount":"1")", "ERequest", "", 0, "not a JSON object"},
        Refused{R"({"kind":"labour"})", "ERequest", "command", 0, "names no"},
        Refused{R"({"command":"payy"})", "ERequest", "command", 0, "not a command"},
        Refused{R"({"command":"pay","kind":"labour","amount":"1","tip":"2"})", "ERequest", "tip", 0,
                "not an input of"},
        Refused{R"({"command":"pay","kind":"labour"})", "ERequest", "amount", 0, "is required"},
        Refused{R"({"command":"pay","kind":"labour","amount":30000.5})", "EAmount", "amount", 0,
                "binary fraction"},
        Refused{R"({"command":"pay","kind":"labour","amount":"30,000"})", "EAmount", "amount", 0, "30,000"},
        Refused{R"({"command":"pay","kind":"labour","amount":"-1"})", "EAmount", "amount", 0, "amount"},
        Refused{R"({"command":"pay","kind":"labour","amount":true})", "ERequest", "amount", 0,
                "amount in yuan"},
        Refused{R"({"command":"pay","kind":"wages","amount":"1"})", "ERequest", "kind", 0, "labour, author"},
        Refused{R"({"command":"pay","kind":"labour","amount":"1","on":"2024-02-30"})", "ERequest", "on", 0,
                "2024-02-30"},
        Refused{R"({"command":"pay","kind":"labour","amount":"1","on":"2018-06-01"})", "ENoRule", "on", 0,
                "2019-01-01"},
        Refused{R"({"command":"pay","kind":"labour","amount":"1","non_resident":"yes"})", "ERequest",
                "non_resident", 0, "true or false"},
        Refused{R"({"command":"month","on":"2024-01-01"})", "ERequest", "salary", 0, "net"},
        Refused{R"({"command":"month","salary":"1","net":"1","on":"2024-01-01"})", "ERequest", "salary", 0,
                "net"},
        Refused{R"({"command":"month","net":"999999999999.99","on":"2024-01-01"})", "ERangeError", "net", 0,
                "beyond"},
        Refused{R"({"command":"month","salary":"1","on":"2010-01-01","non_resident":true})", "ENoRule",
                "non_resident", 0, "附加减除费用"},
        Refused{R"({"command":"bonus","amount":"1","on":"2030-01-01"})", "ENoRule", "on", 0, "2027-12-31"},
        Refused{R"({"command":"early-retirement","amount":"1","years":61})", "ERequest", "years", 0,
                "1 to 60"},
        Refused{R"({"command":"settle","year":2018,"wages":"1"})", "ENoRule", "year", 0, "2018"},
        Refused{R"({"command":"settle","year":2021,"pension":"100"})", "ENoRule", "pension", 0, "pension"},
        Refused{R"({"command":"year","months":[]})", "EInputLine", "months", 0, "no month"},
        Refused{
            R"({"command":"year","months":[{"month":"2024-01","salary":"1"},{"month":"2024-03","salary":"1"}]})",
            "EInputLine", "months", 2, "2024-02 is missing"},
        Refused{R"({"command":"year","months":[{"month":"2024-01"}]})", "ERequest", "months", 1,
                "is required"},
        Refused{R"({"command":"year","months":[{"month":"2024-1","salary":"1"}]})", "ERequest", "months", 1,
                "YYYY-MM"},
        Refused{R"({"command":"year","months":[1]})", "ERequest", "months", 1, "object"},
        Refused{R"({"command":"year","months":[{"month":"2024-05","salary":"1"}],"low_earner":true})",
                "EInputLine", "months", 1, ""},
        Refused{R"({"command":"year","months":[{"month":"2024-01","salary":"1"}],"labour":["1"]})",
                "ERequest", "labour", 0, "settle"},
        Refused{
            R"({"command":"year","months":[{"month":"2024-01","salary":"1"}],"settle":true,"labour":[1.5]})",
            "EAmount", "labour", 1, "binary"},
        Refused{R"({"command":"income","kind":"interest","amount":"1","cost":"1"})", "ERequest", "cost", 0,
                "transfer"},
        Refused{R"({"command":"income","kind":"dividend","amount":"1","held":3})", "ERequest", "held", 0,
                "listed"},
        Refused{R"({"command":"income","kind":"interest","amount":"1","on":"2018-12-31"})", "ENoRule", "on",
                0, "2019-01-01"},
        Refused{R"({"command":"business","taxable":"1","year":2018})", "ENoRule", "year", 0, "2018-10-01"},
        Refused{R"({"command":"business","taxable":"1"})", "ERequest", "year", 0, "is required"},
        Refused{R"({"command":"year","months":[{"month":"2025-01","salary":"1"}],"contribution_rates":[8]})",
                "ERequest", "contribution_rates", 0, "gross"},
        Refused{R"({"command":"year","months":[{"month":"2025-01","salary":"1"}],"gross":true,)"
                R"("contribution_rates":[8,2,"0.5",13]})",
                "ERequest", "contribution_rates", 0, "12"},
        Refused{R"({"command":"pay","kind":"labour","amount":"1","language":"fr"})", "ERequest", "language",
                0, "zh"}));

// The year form's rules, as the page and the year window send a form: what
// a month takes when its cell is empty, the salary that must be given, the
// likely slips asked about first, amounts as people type them.
struct FormCase {
    const char* name;
    const char* form;  // the request's members after "command" and "year"
    const char* answer_contains;
};

class YearFormTest : public testing::TestWithParam<FormCase> {};

TEST_P(YearFormTest, TheFormIsReadByItsRules) {
    const std::string request = std::string(R"({"command":"year_form","year":2024,)") + GetParam().form + "}";
    std::string answer;
    ASSERT_TRUE(engine::Answer(request, answer)) << answer;
    EXPECT_NE(answer.find(GetParam().answer_contains), std::string::npos) << answer;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, YearFormTest,
    testing::Values(
        FormCase{
            "an empty cell takes the common figure",
            R"("first_month":11,"salary":"12000","special":"2000","months":[{"month":12,"salary":"15000"}])",
            R"("months":[{"month":"2024-11","salary":"12000.00","special":"2000.00","additional":"0.00",)"
            R"("other":"0.00"},{"month":"2024-12","salary":"15000.00","special":"2000.00")"},
        FormCase{"cells before the first month are not read",
                 R"("first_month":12,"salary":"12000","months":[{"month":3,"salary":"x"}])",
                 R"("problems":[],)"},
        FormCase{"the salary in every month needs none above",
                 R"("first_month":12,"months":[{"month":12,"salary":"8000"}])",
                 R"("months":[{"month":"2024-12","salary":"8000.00")"},
        FormCase{"the salary must be given, said once at the common field",
                 R"("first_month":11,"months":[{"month":12,"salary":"8000"}])",
                 R"("problems":[{"field":"salary","month":"0","kind":"salary_missing",)"
                 R"("message":"Enter the salary (yuan a month, before tax)."}],)"},
        FormCase{"a take-home pay missing is said as one", R"("take_home":true,"language":"zh")",
                 R"("message":"请填写想要的到手工资（元/月）。")"},
        FormCase{
            "a month's own cell is named with its month",
            R"("salary":"12000","months":[{"month":5,"other":"1.234"}])",
            R"({"field":"other","month":"5","kind":"unreadable","message":"'1.234' has more than two decimals"})"},
        FormCase{"amounts as people type them",
                 R"("salary":"３０，０００","special":"¥2,000","bonus":"1.5万")",
                 R"("common":{"salary":"30000.00","special":"2000.00","additional":null,"other":null})"},
        FormCase{"a deduction above the salary is asked about", R"("salary":"12000","additional":"12000.01")",
                 R"("problems":[{"field":"additional","month":"0","kind":"above_salary",)"},
        FormCase{"a salary above ten million yuan is asked about", R"("salary":"10000000.01")",
                 R"("kind":"salary_too_large")"},
        FormCase{"ten million yuan itself is not", R"("salary":"10000000","first_month":12)",
                 R"("problems":[],)"},
        FormCase{"a confirmed figure is taken as it stands",
                 R"("salary":"12000","special":"15000","special_confirmed":true,"first_month":12)",
                 R"("months":[{"month":"2024-12","salary":"12000.00","special":"15000.00")"},
        FormCase{"no slip is asked about while a figure cannot be read",
                 R"("salary":"12000","special":"15000","bonus":"x")",
                 R"("problems":[{"field":"bonus","month":"0","kind":"unreadable")"},
        FormCase{"the payments and the bonus, read", R"("salary":"12000","first_month":12,"labour":"20,000")",
                 R"("bonus":null,"labour":"20000.00","author":"0.00","royalty":"0.00"})"}),
    [](const testing::TestParamInfo<FormCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(EngineTest, AFormsRequestIsCheckedLikeAnyOther) {
    std::string answer;
    EXPECT_FALSE(engine::Answer(
        R"({"command":"year_form","year":2024,"months":[{"month":3,"salary":"1"},{"month":3,"salary":"2"}]})",
        answer));
    EXPECT_NE(answer.find(R"("field":"months","line":2)"), std::string::npos) << answer;
    answer.clear();
    EXPECT_FALSE(engine::Answer(R"({"command":"year_form","year":2024,"salary":12000})", answer));
    EXPECT_NE(answer.find(R"(salary\" is a text)"), std::string::npos) << answer;
    answer.clear();
    const std::string long_text(201, '1');
    EXPECT_FALSE(
        engine::Answer(R"({"command":"year_form","year":2024,"salary":")" + long_text + R"("})", answer));
    EXPECT_NE(answer.find("at most 200 bytes"), std::string::npos) << answer;
}

TEST(EngineTest, ErrorsSpeakTheRequestsLanguage) {
    const std::string english = engine::Answer(R"({"command":"pay","kind":"labour","amount":"1.234"})");
    const std::string chinese =
        engine::Answer(R"({"command":"pay","kind":"labour","amount":"1.234","language":"zh"})");
    EXPECT_NE(english.find("more than two decimals"), std::string::npos) << english;
    EXPECT_NE(chinese.find("小数超过两位"), std::string::npos) << chinese;
    EXPECT_NE(engine::Answer(R"({"command":"nope","language":"zh"})").find("不是命令"), std::string::npos);
}

TEST(EngineTest, DeepOrHugeRequestsAreRefusedNotRecursedInto) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_NE(engine::Answer(deep).find("nests too deeply"), std::string::npos);
    // Brackets inside a string do not count as nesting.
    const std::string quoted =
        R"({"command":"pay","kind":"labour","amount":"1","note":")" + std::string(100, '[') + "\"}";
    EXPECT_NE(engine::Answer(quoted).find(R"("field":"note")"), std::string::npos);
}

TEST(EngineTest, AnswersAreTheSameFromManyThreadsAtOnce) {
    const std::string request = R"({"command":"year","months":[{"month":"2024-01","salary":"30000"},)"
                                R"({"month":"2024-02","salary":"45000"}],"bonus":"36000"})";
    const std::string expected = engine::Answer(request);
    std::vector<std::string> answers(4);
    std::vector<std::thread> threads;
    threads.reserve(answers.size());
    for (std::string& answer : answers) {
        threads.emplace_back([&request, &answer] {
            for (int i = 0; i < 200; ++i) {
                const std::string one = engine::Answer(request);
                if (one != answer && !answer.empty()) return;  // a difference stays visible below
                answer = one;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::string& answer : answers) EXPECT_EQ(answer, expected);
}

// The installed schemas are the table's: a change of the table without
// them fails here (tools/update-schemas.sh writes them anew).
TEST(EngineTest, TheSchemasInTheSourcesAreTheTables) {
    const auto read = [](const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(SCHEMA_DIR "/requests.schema.json"), engine::RequestSchema());
    EXPECT_EQ(read(SCHEMA_DIR "/answers.schema.json"), engine::AnswerSchema());
}

TEST(EngineTest, TheSynopsisNamesEveryCommandAndInput) {
    const std::string synopsis = engine::Synopsis();
    for (const engine::CommandRow& command : engine::Commands()) {
        EXPECT_NE(synopsis.find("  " + std::string(command.name) + ": "), std::string::npos) << command.name;
        for (const engine::InputRow& input : command.inputs) {
            EXPECT_NE(synopsis.find("    " + std::string(input.name) + " "), std::string::npos) << input.name;
        }
    }
}

}  // namespace

namespace {

struct JsonCase {
    const char* text;
    bool valid;
};

class JsonReaderTest : public testing::TestWithParam<JsonCase> {};

// The reader takes JSON as RFC 8259 writes it and nothing else.
TEST_P(JsonReaderTest, ReadsStrictJson) {
    engine::JsonDocument document;
    EXPECT_EQ(document.Read(GetParam().text, 16), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReaderTest,
    testing::Values(JsonCase{R"( {"a" : [1, -0.5e+3, true, false, null, "x"], "b": {}} )", true},
                    JsonCase{R"({"a":1,})", false}, JsonCase{R"([1,,2])", false}, JsonCase{"01", false},
                    JsonCase{"1.", false}, JsonCase{"-", false}, JsonCase{"1e", false},
                    JsonCase{"tru", false}, JsonCase{R"({"a" 1})", false}, JsonCase{R"({a:1})", false},
                    JsonCase{"[1] [2]", false}, JsonCase{"\"tab\there\"", false}, JsonCase{R"("\x")", false},
                    JsonCase{R"("\ud800")", false}, JsonCase{R"("\udc00\ud800")", false},
                    JsonCase{R"("\ud83d\ude00")", true}, JsonCase{"\"\xC0\xAF\"", false},
                    JsonCase{"\"\xED\xA0\x80\"", false}, JsonCase{"\"\xF4\x90\x80\x80\"", false},
                    JsonCase{"\"\xE4\xB8\xAD\"", true}, JsonCase{"\"unclosed", false}, JsonCase{"", false},
                    JsonCase{"[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]", true},
                    JsonCase{"[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]", false}));

TEST(JsonReader, EscapesAreWrittenOutAndNamesFound) {
    engine::JsonDocument document;
    ASSERT_TRUE(
        document.Read(R"({"k\u0069nd":"a\"b\\c\u4e2d\ud83d\ude00","list":[1,[2,3],4],"last":5})", 16));
    const engine::JsonValue* kind = engine::JsonDocument::Find(document.Root(), "kind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->text, "a\"b\\c\xE4\xB8\xAD\xF0\x9F\x98\x80");
    const engine::JsonValue* list = engine::JsonDocument::Find(document.Root(), "list");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> items;
    for (const engine::JsonValue& item : engine::JsonDocument::Of(*list)) items.emplace_back(item.text);
    EXPECT_EQ(items, (std::vector<std::string>{"1", "", "4"}));  // the middle one a list
    ASSERT_NE(engine::JsonDocument::Find(document.Root(), "last"), nullptr);
    EXPECT_EQ(engine::JsonDocument::Find(document.Root(), "last")->text, "5");
}

}  // namespace
