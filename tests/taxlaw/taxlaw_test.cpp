// libtaxlaw as a program links it: the typed functions agree with Answer
// (which taxcalc answer's tests hold to the commands) on random questions,
// errors included, and the C functions give the same answers.

#include <taxlaw/taxlaw.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::json;

std::string Yuan(taxlaw::Fen fen) {
    const std::string sign = fen < 0 ? "-" : "";
    if (fen < 0) fen = -fen;
    std::string cents = std::to_string(fen % 100);
    if (cents.size() < 2) cents.insert(0, "0");
    return sign + std::to_string(fen / 100) + "." + cents;
}

std::string Day(taxlaw::Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

Json Ask(const Json& request) { return Json::parse(taxlaw::Answer(request.dump())); }

void ExpectSameError(const taxlaw::Error& error, const Json& answer) {
    ASSERT_TRUE(answer.contains("error")) << answer;
    EXPECT_EQ(error.error_class, answer["error"]["class"]);
    EXPECT_EQ(error.message, answer["error"]["message"]);
    EXPECT_EQ(error.field, answer["error"].value("field", ""));
}

class TaxLawTest : public testing::Test {
protected:
    std::mt19937_64 random_{20261218};
    taxlaw::Fen Amount(taxlaw::Fen most) {
        return std::uniform_int_distribution<taxlaw::Fen>(0, most)(random_);
    }
    taxlaw::Date AnyDay(int first, int last) {
        return {std::uniform_int_distribution(first, last)(random_),
                std::uniform_int_distribution(1, 12)(random_), std::uniform_int_distribution(1, 28)(random_)};
    }
};

TEST_F(TaxLawTest, MonthAgreesWithAnswer) {
    for (int i = 0; i < 500; ++i) {
        const taxlaw::Fen salary = Amount(10'000'000);
        const taxlaw::Date on = AnyDay(1990, 2027);
        const taxlaw::MonthTax month = taxlaw::Month(salary, on);
        const Json answer = Ask({{"command", "month"}, {"salary", Yuan(salary)}, {"on", Day(on)}});
        if (!month.ok) {
            ExpectSameError(month.error, answer);
            continue;
        }
        EXPECT_EQ(Yuan(month.tax), answer["tax"]) << answer;
        EXPECT_EQ(Yuan(month.after_tax_pay), answer["after_tax_pay"]);
        EXPECT_EQ(Yuan(month.deduction), answer["deduction"]);
        EXPECT_EQ(std::to_string(month.bracket), answer["bracket"]);
        EXPECT_EQ(Day(month.table_from), answer["table_from"]);
    }
}

TEST_F(TaxLawTest, PayAgreesWithAnswer) {
    const char* kinds[] = {"labour", "author", "royalty", "rent"};
    for (int i = 0; i < 500; ++i) {
        const char* kind = kinds[i % 4];
        const taxlaw::Fen amount = Amount(20'000'000);
        const taxlaw::Date on = AnyDay(2017, 2027);
        const bool non_resident = i % 3 == 0;
        const taxlaw::PaymentTax pay = taxlaw::Pay(kind, amount, on, non_resident);
        Json request = {{"command", "pay"}, {"kind", kind}, {"amount", Yuan(amount)}, {"on", Day(on)}};
        if (non_resident) request["non_resident"] = true;
        const Json answer = Ask(request);
        if (std::string(kind) == "rent") {
            // Not a kind of payment (the engine refuses it as a choice);
            // before the rules, no kind is one.
            EXPECT_FALSE(pay.ok);
            EXPECT_EQ(pay.error.field, on.year >= 2019 ? "kind" : "on");
            continue;
        }
        if (!pay.ok) {
            ExpectSameError(pay.error, answer);
            continue;
        }
        EXPECT_EQ(Yuan(pay.tax), answer["tax"]) << answer;
        EXPECT_EQ(Yuan(pay.taxable), answer["taxable"]);
        EXPECT_EQ(pay.resident, answer["resident"]);
    }
}

TEST_F(TaxLawTest, YearAndSettleAgreeWithAnswer) {
    for (int i = 0; i < 100; ++i) {
        const int year = std::uniform_int_distribution(2018, 2026)(random_);
        const int first = std::uniform_int_distribution(1, 12)(random_);
        std::vector<taxlaw::MonthWages> months;
        Json items = Json::array();
        for (int m = first; m <= 12; ++m) {
            const taxlaw::MonthWages wages{
                {year, m, 1}, Amount(8'000'000), Amount(500'000), Amount(400'000), 0};
            months.push_back(wages);
            items.push_back({{"month", Day({year, m, 1}).substr(0, 7)},
                             {"salary", Yuan(wages.salary)},
                             {"special", Yuan(wages.special)},
                             {"additional", Yuan(wages.additional)}});
        }
        const taxlaw::YearTax tax = taxlaw::Year(months);
        const Json answer = Ask({{"command", "year"}, {"months", items}});
        if (!tax.ok) {
            ExpectSameError(tax.error, answer);
            continue;
        }
        ASSERT_EQ(tax.months.size(), answer["months"].size());
        for (std::size_t m = 0; m < tax.months.size(); ++m) {
            EXPECT_EQ(Yuan(tax.months[m].withheld), answer["months"][m]["withheld"]);
            EXPECT_EQ(Yuan(tax.months[m].cumulative_tax), answer["months"][m]["cumulative_tax"]);
        }
        EXPECT_EQ(Yuan(tax.withheld), answer["total"]["withheld"]);
        EXPECT_EQ(Yuan(tax.take_home), answer["total"]["take_home"]);

        taxlaw::SettlementInput in;
        in.year = year;
        in.wages = answer["total"]["cumulative_income"] == nullptr ? 0 : Amount(50'000'000);
        in.labour = Amount(5'000'000);
        in.pension = i % 4 == 0 ? Amount(1'200'000) : 0;
        in.withheld = tax.withheld;
        const taxlaw::Settlement settled = taxlaw::Settle(in);
        const Json settlement = Ask({{"command", "settle"},
                                     {"year", year},
                                     {"wages", Yuan(in.wages)},
                                     {"labour", Yuan(in.labour)},
                                     {"pension", Yuan(in.pension)},
                                     {"withheld", Yuan(in.withheld)}});
        if (!settled.ok) {
            ExpectSameError(settled.error, settlement);
            continue;
        }
        EXPECT_EQ(Yuan(settled.tax), settlement["tax"]) << settlement;
        EXPECT_EQ(settled.result, settlement["result"]["kind"]);
        EXPECT_EQ(Yuan(settled.amount), settlement["result"]["amount"]);
    }
}

TEST(TaxLawErrors, TypedFunctionsRefuseWhatTheLawCannotRead) {
    EXPECT_EQ(taxlaw::Month(-1, {2024, 1, 1}).error.field, "salary");
    EXPECT_EQ(taxlaw::Month(100, {2024, 2, 30}).error.field, "on");
    EXPECT_EQ(taxlaw::Month(100, {1980, 1, 1}).error.error_class, "ENoRule");
    EXPECT_EQ(taxlaw::Pay("labour", 100'000'000'000'000, {2024, 1, 1}).error.error_class, "EAmount");
    const taxlaw::YearTax gap =
        taxlaw::Year(std::vector<taxlaw::MonthWages>{{{2024, 1, 1}, 1}, {{2024, 3, 1}, 1}});
    EXPECT_FALSE(gap.ok);
    EXPECT_EQ(gap.line, 2U);
    EXPECT_EQ(taxlaw::Year({}).error.error_class, "EInputLine");
}

TEST(TaxLawC, TheCFunctionsGiveAnswersToFree) {
    const char* request = R"({"command":"bonus","amount":"36000","on":"2024-01-01"})";
    char* answer = taxlaw_answer(request);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(std::string(answer), taxlaw::Answer(request));
    taxlaw_free(answer);
    char* refused = taxlaw_answer(nullptr);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(std::string(refused).rfind(R"({"error":{"class":"ERequest")", 0), 0U);
    taxlaw_free(refused);
    EXPECT_EQ(std::string(taxlaw_version()), taxlaw::Version());
}

TEST(TaxLawThreads, ManyThreadsGetTheSameAnswers) {
    const taxlaw::MonthTax expected = taxlaw::Month(2'345'678, {2026, 5, 1});
    const std::string expected_answer =
        taxlaw::Answer(R"({"command":"settle","year":2025,"wages":"250000"})");
    std::vector<int> differences(4);
    std::vector<std::thread> threads;
    threads.reserve(differences.size());
    for (int& different : differences) {
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                if (taxlaw::Month(2'345'678, {2026, 5, 1}).tax != expected.tax) ++different;
                if (taxlaw::Answer(R"({"command":"settle","year":2025,"wages":"250000"})") != expected_answer)
                    ++different;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const int different : differences) EXPECT_EQ(different, 0);
}

}  // namespace
