// The law's data and its arithmetic: the tables as the files give them, the
// published quick deductions, amounts in fen, dates and the bonus.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "answers/deduction_choice.h"
#include "answers/law_messages.h"
#include "answers/settlement_answer.h"
#include "law/bonus.h"
#include "law/contributions.h"
#include "law/date.h"
#include "law/money.h"
#include "law/special_deductions.h"
#include "law/tables.h"

namespace {

using law::Date;
using law::Fen;

constexpr Fen Yuan(Fen yuan) { return yuan * law::kFenPerYuan; }

Date NextDay(Date d) {
    // A day past the month's end is no date; the next is then the 1st.
    if (const auto next = law::ReadDate(law::DateText({d.year, d.month, d.day + 1}))) return *next;
    return d.month == 12 ? Date{d.year + 1, 1, 1} : Date{d.year, d.month + 1, 1};
}

TEST(LawTables, MonthlyTablesFollowEachOtherWithoutGapOrOverlapSince1994) {
    std::vector<const law::LawTable*> monthly;
    for (const law::LawTable& t : law::Tables()) {
        if (t.method == law::Method::kMonthly) monthly.push_back(&t);
    }
    ASSERT_FALSE(monthly.empty());
    EXPECT_EQ(monthly.front()->from, (Date{1994, 1, 1}));
    for (std::size_t i = 0; i + 1 < monthly.size(); ++i) {
        EXPECT_EQ(NextDay(monthly[i]->to), monthly[i + 1]->from) << monthly[i]->file;
    }
    EXPECT_EQ(monthly.back()->to, law::kNoEnd);
    EXPECT_EQ(law::FirstTable(law::Method::kCumulative)->from, (Date{2019, 1, 1}));
}

TEST(LawTables, EveryTableIsWellFormedAndCitesItsSources) {
    for (const law::LawTable& t : law::Tables()) {
        SCOPED_TRACE(std::string(t.file));
        EXPECT_LE(t.from, t.to);
        EXPECT_FALSE(t.sources.empty());
        for (const law::Source& s : t.sources) {
            EXPECT_FALSE(s.title.empty());
            EXPECT_EQ(s.url.substr(0, 8), "https://");
        }
        for (std::size_t i = 0; i + 1 < t.brackets.size(); ++i) {
            EXPECT_LT(t.brackets[i].upper_limit, t.brackets[i + 1].upper_limit);
            EXPECT_LT(t.brackets[i].rate_percent, t.brackets[i + 1].rate_percent);
        }
        EXPECT_EQ(t.brackets.back().upper_limit, law::kOpenLimit);
    }
}

struct Published {
    Date on;
    law::Method method;
    Fen deduction;
    std::vector<Fen> quick_deductions;  // yuan
};

class PublishedQuickDeductions : public testing::TestWithParam<Published> {};

// The quick deductions follow from the limits and rates; these are the ones
// the law and the notices print beside their tables.
TEST_P(PublishedQuickDeductions, FollowFromLimitsAndRates) {
    const Published& p = GetParam();
    const law::LawTable* t = law::TableInForce(p.on, p.method);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->deduction, Yuan(p.deduction));
    ASSERT_EQ(t->brackets.size(), p.quick_deductions.size());
    for (std::size_t i = 0; i < t->brackets.size(); ++i) {
        EXPECT_EQ(law::QuickDeductionHundredths(*t, i) % 100, 0) << "bracket " << i + 1;
        EXPECT_EQ(law::QuickDeduction(*t, i), Yuan(p.quick_deductions[i])) << "bracket " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PublishedQuickDeductions,
    testing::Values(
        Published{
            {1994, 1, 1}, law::Method::kMonthly, 800, {0, 25, 125, 375, 1375, 3375, 6375, 10375, 15375}},
        Published{
            {2007, 6, 1}, law::Method::kMonthly, 1600, {0, 25, 125, 375, 1375, 3375, 6375, 10375, 15375}},
        Published{
            {2008, 3, 1}, law::Method::kMonthly, 2000, {0, 25, 125, 375, 1375, 3375, 6375, 10375, 15375}},
        Published{{2011, 9, 1}, law::Method::kMonthly, 3500, {0, 105, 555, 1005, 2755, 5505, 13505}},
        Published{{2018, 10, 1}, law::Method::kMonthly, 5000, {0, 210, 1410, 2660, 4410, 7160, 15160}},
        Published{{2026, 12, 16}, law::Method::kMonthly, 5000, {0, 210, 1410, 2660, 4410, 7160, 15160}},
        Published{
            {2019, 1, 1}, law::Method::kCumulative, 5000, {0, 2520, 16920, 31920, 52920, 85920, 181920}}));

TEST(LawTables, DatesOnEitherSideOfEachChangeChooseTheRightTable) {
    const auto deduction_on = [](Date d) {
        const law::LawTable* t = law::TableInForce(d, law::Method::kMonthly);
        return t == nullptr ? Fen{-1} : t->deduction / law::kFenPerYuan;
    };
    EXPECT_EQ(deduction_on({1993, 12, 31}), -1);
    EXPECT_EQ(deduction_on({1994, 1, 1}), 800);
    EXPECT_EQ(deduction_on({2005, 12, 31}), 800);
    EXPECT_EQ(deduction_on({2006, 1, 1}), 1600);
    EXPECT_EQ(deduction_on({2008, 2, 29}), 1600);
    EXPECT_EQ(deduction_on({2008, 3, 1}), 2000);
    EXPECT_EQ(deduction_on({2011, 8, 31}), 2000);
    EXPECT_EQ(deduction_on({2011, 9, 1}), 3500);
    EXPECT_EQ(deduction_on({2018, 9, 30}), 3500);
    EXPECT_EQ(deduction_on({2018, 10, 1}), 5000);
    EXPECT_EQ(law::TableInForce({2018, 12, 31}, law::Method::kCumulative), nullptr);
}

struct AmountCase {
    std::string text;
    law::AmountProblem problem;
    Fen fen;
};

class Amounts : public testing::TestWithParam<AmountCase> {};

TEST_P(Amounts, ReadExactlyInFen) {
    const AmountCase& c = GetParam();
    const law::AmountRead read = law::ReadYuan(c.text);
    EXPECT_EQ(read.problem, c.problem);
    if (c.problem == law::AmountProblem::kNone) {
        EXPECT_EQ(read.fen, c.fen);
        // Written back with two decimals it reads the same.
        EXPECT_EQ(law::ReadYuan(law::WriteYuan(read.fen)).fen, read.fen);
    }
}

using law::AmountProblem;
INSTANTIATE_TEST_SUITE_P(Yuan, Amounts,
                         testing::Values(AmountCase{"10000", AmountProblem::kNone, 1000000},
                                         AmountCase{"0.5", AmountProblem::kNone, 50},
                                         AmountCase{"0.05", AmountProblem::kNone, 5},
                                         AmountCase{"007.10", AmountProblem::kNone, 710},
                                         AmountCase{"999999999999.99", AmountProblem::kNone, law::kMaxAmount},
                                         AmountCase{"0000000000000001", AmountProblem::kNone, 100},
                                         AmountCase{"1000000000000", AmountProblem::kTooLarge, 0},
                                         AmountCase{"1.234", AmountProblem::kTooManyDecimals, 0},
                                         AmountCase{"-1", AmountProblem::kNegative, 0},
                                         AmountCase{"-x", AmountProblem::kNotAnAmount, 0},
                                         AmountCase{"", AmountProblem::kEmpty, 0},
                                         AmountCase{"5.", AmountProblem::kNotAnAmount, 0},
                                         AmountCase{".5", AmountProblem::kNotAnAmount, 0},
                                         AmountCase{"+5", AmountProblem::kNotAnAmount, 0},
                                         AmountCase{"1e3", AmountProblem::kNotAnAmount, 0},
                                         AmountCase{"1,000", AmountProblem::kNotAnAmount, 0},
                                         AmountCase{"5 ", AmountProblem::kNotAnAmount, 0}));

// Every length of figure, at the edges where one more digit is needed,
// against the plain decimal text of the yuan and the fen.
TEST(Money, WritesEveryLengthOfFigure) {
    std::vector<Fen> amounts = {0, 1, 9, 10, 99, 100, 101, law::kMaxAmount, 12 * law::kMaxAmount};
    for (Fen power = 1; power <= std::numeric_limits<Fen>::max() / 10; power *= 10) {
        amounts.insert(amounts.end(), {power - 1, power, power + 1, 10 * power - 1});
    }
    for (const Fen fen : amounts) {
        const std::string cents = std::to_string(100 + fen % 100).substr(1);
        const std::string yuan = std::to_string(fen / 100) + "." + cents;
        EXPECT_EQ(law::WriteYuan(fen), yuan);
        EXPECT_EQ(law::WriteYuan(-fen), fen == 0 ? yuan : "-" + yuan);
    }
}

TEST(Money, WritesTwoDecimalsAndRoundsHalfUp) {
    EXPECT_EQ(law::WriteYuan(0), "0.00");
    EXPECT_EQ(law::WriteYuan(-5), "-0.05");
    EXPECT_EQ(law::WriteYuan(123456), "1234.56");
    EXPECT_EQ(law::RoundHalfUpToFen(149), 1);
    EXPECT_EQ(law::RoundHalfUpToFen(150), 2);  // half a fen goes up
    EXPECT_EQ(law::RoundHalfUpToFen(-150), -1);
    EXPECT_EQ(law::RoundHalfUpToFen(-151), -2);
}

TEST(Dates, ReadRealDaysOnly) {
    EXPECT_EQ(law::ReadDate("2006-05"), (Date{2006, 5, 1}));
    EXPECT_EQ(law::ReadDate("2008-02-29"), (Date{2008, 2, 29}));
    EXPECT_EQ(law::ReadDate("2000-02-29"), (Date{2000, 2, 29}));
    for (const char* bad : {"2007-02-29", "1900-02-29", "2024-13", "2024-00", "2024-04-31", "2024-1", "24-01",
                            "2024/01", "2024-01-", "2024-01-1", "２０２４-01", ""}) {
        EXPECT_FALSE(law::ReadDate(bad).has_value()) << bad;
    }
    EXPECT_FALSE(law::ReadMonth("2024-01-01").has_value());
    EXPECT_EQ(law::DateText({1994, 1, 1}), "1994-01-01");
}

struct BonusCase {
    Date paid;
    Fen bonus;  // fen
    std::optional<Fen> salary;
    Fen tax;  // fen
    int rate;
};

class Bonuses : public testing::TestWithParam<BonusCase> {};

TEST_P(Bonuses, TaxedByATwelfthsBracket) {
    const BonusCase& c = GetParam();
    const law::BonusTax b = law::TaxBonus(c.paid, c.bonus, c.salary);
    ASSERT_EQ(b.problem, law::BonusProblem::kNone);
    EXPECT_EQ(b.tax, c.tax);
    EXPECT_EQ(b.rate_percent, c.rate);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bonuses,
                         testing::Values(
                             // A twelfth exactly on a limit belongs to the lower bracket; one fen
                             // more moves the whole bonus up a bracket (the cliff).
                             BonusCase{{2024, 12, 31}, Yuan(36000), std::nullopt, Yuan(1080), 3},
                             BonusCase{{2024, 12, 31}, Yuan(36000) + 1, std::nullopt, Yuan(3390), 10},
                             BonusCase{{2024, 12, 31}, Yuan(144000), std::nullopt, Yuan(14190), 10},
                             BonusCase{{2024, 12, 31}, Yuan(144000) + 1, std::nullopt, Yuan(27390), 20},
                             // Half a fen rounds up: 0.15 x 3 % = 0.0045 -> 0.00; 0.50 x 3 % = 0.015 -> 0.02.
                             BonusCase{{2024, 12, 31}, 15, std::nullopt, 0, 3},
                             BonusCase{{2024, 12, 31}, 50, std::nullopt, 2, 3},
                             // Until 2018 a salary below the deduction leaves a shortfall that is
                             // taken off the bonus first; from 2019 it is not.
                             BonusCase{{2010, 12, 31}, Yuan(24000), Yuan(1400), Yuan(2315), 10},
                             BonusCase{{2010, 12, 31}, Yuan(24000), Yuan(2500), Yuan(2375), 10},
                             BonusCase{{2018, 12, 31}, Yuan(1000), Yuan(0), 0, 3},
                             BonusCase{{2019, 1, 31}, Yuan(24000), Yuan(1400), Yuan(720), 3},
                             BonusCase{{2005, 1, 1}, Yuan(6000), std::nullopt, Yuan(300), 5},
                             BonusCase{{2027, 12, 31}, Yuan(1200000), std::nullopt, Yuan(524840), 45}));

TEST(BonusChoice, ComparesBothWaysOnTheSettlementsTerms) {
    // A well-paid year: 360000 of wages, 300000 taxable at 20 % (43080); the
    // bonus on its own at 3 % (1080) costs less than at the wages' 25 %.
    const law::BonusChoice high = law::ChooseBonusTaxation(2024, Yuan(360000), 0, Yuan(36000));
    EXPECT_EQ(high.tax_on_wages, Yuan(43080));
    EXPECT_EQ(high.separately, Yuan(43080 + 1080));
    EXPECT_EQ(high.combined, Yuan(84000 - 31920));
    EXPECT_FALSE(high.edge_leaves_more);
    // Wages under the deductions: added, the bonus fills the unused 13000
    // first; on its own, one fen past 36000 costs 2310 more and leaves less
    // than 36000 would.
    const law::BonusChoice low = law::ChooseBonusTaxation(2024, Yuan(60000), Yuan(13000), Yuan(36000) + 1);
    EXPECT_EQ(low.taxable_wages, 0);
    EXPECT_EQ(low.combined, Yuan(690));
    EXPECT_EQ(low.separately, Yuan(3390));
    EXPECT_TRUE(low.edge_leaves_more);
    EXPECT_EQ(low.edge, Yuan(36000));
    EXPECT_EQ(low.edge_after_tax, Yuan(34920));
    // Past the dead zone above the edge the bonus leaves more again.
    EXPECT_FALSE(law::ChooseBonusTaxation(2024, 0, 0, Yuan(38567)).edge_leaves_more);
    // From 2028 there is no choice: the bonus is added to the wages.
    const law::BonusChoice later = law::ChooseBonusTaxation(2028, Yuan(30000), 0, Yuan(500000));
    EXPECT_EQ(later.problem, law::BonusProblem::kNotSeparate);
    EXPECT_EQ(later.combined, Yuan(88080));
}

TEST(Bonuses, OnlyWhileTheSeparateTaxationLasts) {
    EXPECT_EQ(law::TaxBonus({2004, 12, 31}, Yuan(1000), std::nullopt).problem,
              law::BonusProblem::kNotSeparate);
    EXPECT_EQ(law::TaxBonus({2028, 1, 1}, Yuan(1000), std::nullopt).problem, law::BonusProblem::kNotSeparate);
}

// A choice by item names, in the data's order for the core.
struct Chosen {
    Chosen(const char* item, int n = 1, int halved = 0, std::optional<law::Fen> agreed = std::nullopt)
        : id(item), count(n), halves(halved), share(agreed) {}
    const char* id;
    int count;
    int halves;
    std::optional<law::Fen> share;
};

law::DeductionSum Sum(const char* date, const std::vector<Chosen>& chosen) {
    const auto items = law::SpecialDeductions();
    std::vector<law::ItemChoice> choices(items.size());
    for (const Chosen& c : chosen) {
        const auto it = std::find_if(items.begin(), items.end(), [&](const auto& d) { return d.id == c.id; });
        EXPECT_NE(it, items.end()) << c.id;
        if (it == items.end()) continue;
        choices[static_cast<std::size_t>(it - items.begin())] = {c.count, c.halves, c.share};
    }
    return law::MonthlySpecialDeductions(choices, *law::ReadDate(date));
}

// The published amounts on either side of each change, and what a choice
// adds up to.
struct SpecialDeductionCase {
    const char* date;
    std::vector<Chosen> chosen;
    const char* monthly;
};

class SpecialDeductions : public testing::TestWithParam<SpecialDeductionCase> {};

TEST_P(SpecialDeductions, AddUpTheAmountsInForce) {
    const SpecialDeductionCase& c = GetParam();
    const law::DeductionSum sum = Sum(c.date, c.chosen);
    EXPECT_EQ(sum.problem, law::ChoiceProblem::kNone);
    EXPECT_EQ(law::WriteYuan(sum.monthly), c.monthly);
}

INSTANTIATE_TEST_SUITE_P(
    PublishedAmounts, SpecialDeductions,
    testing::Values(
        // Children's education: 1000 a child until 2022, 2000 from 2023; half each if both parents take it.
        SpecialDeductionCase{"2019-01-01", {{"children_education"}}, "1000.00"},
        SpecialDeductionCase{"2022-12-31", {{"children_education", 2}}, "2000.00"},
        SpecialDeductionCase{"2023-01-01", {{"children_education", 2}}, "4000.00"},
        SpecialDeductionCase{"2023-06-01", {{"children_education", 1, 1}}, "1000.00"},
        // Each child whole or half on its own: two children, one shared.
        SpecialDeductionCase{"2023-06-01", {{"children_education", 2, 1}}, "3000.00"},
        SpecialDeductionCase{"2023-06-01", {{"children_education", 3, 2}}, "4000.00"},
        // Infant care exists from 2022.
        SpecialDeductionCase{"2021-12-31", {{"infant_care"}}, "0.00"},
        SpecialDeductionCase{"2022-01-01", {{"infant_care"}}, "1000.00"},
        SpecialDeductionCase{"2023-01-01", {{"infant_care", 1, 1}}, "1000.00"},
        // Elderly support: 2000 for an only child until 2022, 3000 from
        // 2023; shared among siblings, each one's agreed share, at most
        // 1000 (1500 from 2023), the cap when none is given.
        SpecialDeductionCase{"2022-12-31", {{"elderly_support_only_child"}}, "2000.00"},
        SpecialDeductionCase{"2023-01-01", {{"elderly_support_only_child"}}, "3000.00"},
        SpecialDeductionCase{"2022-12-31", {{"elderly_support_shared"}}, "1000.00"},
        SpecialDeductionCase{"2023-01-01", {{"elderly_support_shared"}}, "1500.00"},
        SpecialDeductionCase{"2023-01-01", {{"elderly_support_shared", 1, 0, 60000}}, "600.00"},
        SpecialDeductionCase{"2023-01-01", {{"elderly_support_shared", 1, 0, 150000}}, "1500.00"},
        // Housing: one item, loan interest or rent by the city's size.
        SpecialDeductionCase{"2024-03-01", {{"housing_loan_interest"}}, "1000.00"},
        SpecialDeductionCase{"2024-03-01", {{"housing_loan_interest", 1, 1}}, "500.00"},
        SpecialDeductionCase{"2024-03-01", {{"housing_rent_large_city"}}, "1500.00"},
        SpecialDeductionCase{"2024-03-01", {{"housing_rent_medium_city"}}, "1100.00"},
        SpecialDeductionCase{"2024-03-01", {{"housing_rent_small_city"}}, "800.00"},
        SpecialDeductionCase{"2019-05-01", {{"continuing_education"}}, "400.00"},
        // Nothing before 2019; everything at once.
        SpecialDeductionCase{"2018-12-31", {{"children_education"}, {"elderly_support_only_child"}}, "0.00"},
        SpecialDeductionCase{"2026-12-01",
                             {{"children_education", 2},
                              {"infant_care"},
                              {"continuing_education"},
                              {"housing_rent_large_city"},
                              {"elderly_support_only_child"}},
                             "10900.00"}));

// What the data says an item allows, the choice keeps to.
TEST(SpecialDeductions, ChoicesTheLawDoesNotAllowAreRefused) {
    struct Refused {
        std::vector<Chosen> chosen;
        law::ChoiceProblem problem;
        const char* item;
    };
    for (const Refused& c : {
             Refused{{{"elderly_support_shared", 1, 0, 150001}},
                     law::ChoiceProblem::kShareAboveCap,
                     "elderly_support_shared"},
             Refused{{{"continuing_education", 1, 1}},
                     law::ChoiceProblem::kHalfNotAllowed,
                     "continuing_education"},
             Refused{{{"housing_rent_small_city", 1, 1}},
                     law::ChoiceProblem::kHalfNotAllowed,
                     "housing_rent_small_city"},
             Refused{{{"elderly_support_only_child", 1, 0, 100}},
                     law::ChoiceProblem::kShareNotAllowed,
                     "elderly_support_only_child"},
             Refused{{{"housing_loan_interest"}, {"housing_rent_large_city"}},
                     law::ChoiceProblem::kGroupTwice,
                     "housing_rent_large_city"},
             Refused{{{"elderly_support_only_child"}, {"elderly_support_shared"}},
                     law::ChoiceProblem::kGroupTwice,
                     "elderly_support_shared"},
             Refused{{{"continuing_education", 2}}, law::ChoiceProblem::kWrongCount, "continuing_education"},
             Refused{
                 {{"children_education", 1, 2}}, law::ChoiceProblem::kHalvesAboveCount, "children_education"},
             Refused{{{"children_education", 1, -1}},
                     law::ChoiceProblem::kHalvesAboveCount,
                     "children_education"},
             Refused{{{"children_education", law::kMaxChildren + 1}},
                     law::ChoiceProblem::kWrongCount,
                     "children_education"},
         }) {
        const law::DeductionSum sum = Sum("2024-01-01", c.chosen);
        EXPECT_EQ(sum.problem, c.problem) << c.item;
        EXPECT_EQ(law::SpecialDeductions()[sum.item].id, c.item);
        EXPECT_EQ(sum.monthly, 0);
    }
    EXPECT_EQ(law::MonthlySpecialDeductions({}, {2024, 1, 1}).problem, law::ChoiceProblem::kWrongCount);
}

// The chooser's words: the items of a year as JSON, a choice read from its
// lines, and a refusal naming the item.
TEST(SpecialDeductions, AChooserReadsTheItemsAndSendsAChoice) {
    const std::string items = answers::DeductionItemsJson({2021, 1, 1});
    EXPECT_NE(items.find(R"({"id":"infant_care","label":)"), std::string::npos) << items;
    EXPECT_NE(items.find(R"("agreed_share":false,"monthly":null})"), std::string::npos) << items;
    EXPECT_NE(items.find(R"({"group":"housing","label":"住房"})"), std::string::npos) << items;
    const std::string english = answers::DeductionItemsJson({2021, 1, 1}, answers::Language::kEnglish);
    EXPECT_NE(english.find(R"({"group":"housing","label":"Housing"})"), std::string::npos) << english;
    EXPECT_NE(english.find(R"({"id":"children_education","label":"Children's education",)"),
              std::string::npos);

    std::string lines;
    for (const law::SpecialDeduction& item : law::SpecialDeductions()) {
        lines += item.id == "children_education"       ? "2 2 -\n"
                 : item.id == "elderly_support_shared" ? "1 0 600.5\n"
                                                       : "0 0 -\n";
    }
    const answers::ReadChoices read = answers::ReadDeductionChoices(lines);
    ASSERT_EQ(read.problem, "");
    const law::DeductionSum sum = law::MonthlySpecialDeductions(read.choices, {2023, 1, 1});
    EXPECT_EQ(law::WriteYuan(sum.monthly), "2600.50");  // two children, both halved, and a share

    EXPECT_NE(answers::ReadDeductionChoices("1 0 -\n").problem, "");
    EXPECT_EQ(answers::ReadDeductionChoices("x 0 -\n").problem, "子女教育: not a choice COUNT HALVES SHARE");
    EXPECT_NE(answers::ReadDeductionChoices(lines + "0 0 -\n").problem, "");
    const law::DeductionSum refused = Sum("2023-01-01", {{"elderly_support_shared", 1, 0, 150001}});
    EXPECT_EQ(answers::ChoiceProblemMessage(refused),
              "Not an only child (the agreed or designated share): the agreed share is at most the amount in "
              "force, 1500.00 yuan a month");
    EXPECT_EQ(answers::ChoiceProblemMessage(refused, answers::Language::kChinese),
              "非独生子女（约定或指定分摊的份额）：约定分摊的份额最多为当年的标准，每月 1500.00 元");
}

TEST(SpecialDeductions, EveryItemIsInTheDataWithContiguousDatesAndSources) {
    EXPECT_EQ(law::SpecialDeductions().size(), 9U);
    for (const law::SpecialDeduction& d : law::SpecialDeductions()) {
        EXPECT_FALSE(d.sources.empty());
        EXPECT_FALSE(d.label.empty());
        for (std::size_t i = 1; i < d.amounts.size(); ++i) {
            EXPECT_EQ(NextDay(d.amounts[i - 1].to), d.amounts[i].from);
        }
        EXPECT_EQ(d.amounts.back().to, law::kNoEnd);
        if (d.group.empty()) continue;
        const auto groups = law::DeductionGroups();
        EXPECT_TRUE(
            std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.id == d.group; }));
    }
}

}  // namespace

// The employee's contributions: each item half up to the fen, on the base
// held within the city's limits; rates within the law's range.
TEST(Contributions, EachItemHalfUpOnTheBaseWithinItsLimits) {
    const auto items = law::ContributionItems();
    std::vector<int> rates;
    for (const law::ContributionItem& item : items) rates.push_back(item.rate < 0 ? 50 : item.rate);
    ASSERT_EQ(items.size(), 4u);  // pension 8 %, medical 2 %, unemployment as set, housing fund 12 %
    struct Case {
        law::Fen base;
        std::optional<law::Fen> lower;
        std::optional<law::Fen> upper;
        law::Fen held;
        law::Fen total;
    };
    for (const Case& c : {
             Case{Yuan(10000), Yuan(5000), Yuan(30000), Yuan(10000), Yuan(2250)},
             Case{Yuan(3000), Yuan(5000), Yuan(30000), Yuan(5000), Yuan(1125)},
             Case{Yuan(50000), std::nullopt, Yuan(30000), Yuan(30000), Yuan(6750)},
             // 3333.33 x 8 % = 266.6664, 2 % 66.6666, 0.5 % 16.66665, 12 % 399.9996
             Case{333333, std::nullopt, std::nullopt, 333333, 26667 + 6667 + 1667 + 40000},
         }) {
        const law::Contributions got = law::ContributionsOf(c.base, c.lower, c.upper, rates);
        EXPECT_EQ(got.problem, law::ContributionProblem::kNone);
        EXPECT_EQ(got.base, c.held) << c.base;
        EXPECT_EQ(got.total, c.total) << c.base;
    }
    // An item not paid (no housing fund) is 0, whatever its range.
    std::vector<int> unpaid = rates;
    unpaid[3] = 0;
    EXPECT_EQ(law::ContributionsOf(Yuan(10000), std::nullopt, std::nullopt, unpaid).total, Yuan(1050));
    std::vector<int> too_low = rates;
    too_low[3] = 499;  // the housing fund below 5 %
    const law::Contributions refused = law::ContributionsOf(Yuan(10000), std::nullopt, std::nullopt, too_low);
    EXPECT_EQ(refused.problem, law::ContributionProblem::kRateOutside);
    EXPECT_EQ(answers::ContributionProblemMessage(refused, answers::Language::kChinese),
              "住房公积金：比例应在 5% 到 12% 之间");
    EXPECT_EQ(law::ContributionsOf(Yuan(1), Yuan(3), Yuan(2), rates).problem,
              law::ContributionProblem::kLimitsCrossed);
    EXPECT_EQ(law::WritePercent(50), "0.5");
    EXPECT_EQ(law::WritePercent(1250), "12.5");
    EXPECT_EQ(law::WritePercent(805), "8.05");
}

// The settlement's input written as JSON by the names it is read by: read
// back from those names, it is the same input.
TEST(Settlements, InputWrittenByTheNamesItIsReadBy) {
    const answers::SettlementRead given = answers::ReadSettlement(
        "year 2024\nwages 300000\nlabour 1\nauthor 2\nroyalty 3\nbonus 36000.01\nspecial 4\nadditional 5\n"
        "pension 6\nhealth_insurance 7\nother 8\ndonation 9\nreduction 10\nwithheld 11.5\n");
    ASSERT_EQ(given.problem, "");
    const std::string json = answers::SettlementInputJson(given.input);
    std::string lines;
    const std::regex member(R"re("(\w+)":"([0-9.]+)")re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), member); it != std::sregex_iterator();
         ++it) {
        lines += (*it)[1].str() + " " + (*it)[2].str() + "\n";
    }
    const answers::SettlementRead again = answers::ReadSettlement(lines);
    ASSERT_EQ(again.problem, "") << json;
    EXPECT_EQ(answers::SettlementInputJson(again.input), json);
    EXPECT_EQ(again.input.bonus, given.input.bonus);
    EXPECT_EQ(again.input.withheld, Yuan(11) + 50);
    EXPECT_EQ(answers::SettlementInputJson(answers::ReadSettlement("year 2024\n").input).find("bonus"),
              std::string::npos);
}
