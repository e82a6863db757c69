#!/usr/bin/env python3
"""Turns the law's data files (schedules/*.json) into C++ constants.

The tables, their dates, deductions and sources are written once, in the data
files; the core is built with them, so nothing is read at run time. This
script only transcribes: it checks each file against the law files' JSON
Schema (an unknown or misspelt key, a malformed date or amount stops the
build), then what a schema cannot say (one open bracket and it last, amounts
that change on the first of January, groups that exist), and leaves every
rule, quick deductions included, to the core, where the tests check them.

    gen_law_tables.py --schema schedules/schema/law-file.schema.json --out law_tables.inc schedules/*.json
"""

import argparse
import json
import re
import sys
from pathlib import Path

try:
    import jsonschema
except ImportError:
    sys.exit("gen_law_tables: Python's jsonschema is missing (Debian's python3-jsonschema)")

DATE = re.compile(r"^(\d{4})-(\d{2})-(\d{2})$")
WHOLE_YUAN = re.compile(r"^[1-9]\d{0,11}$")


class DataError(Exception):
    pass


def check_schema(schema, kind, data, where):
    """The file against its kind's definition in the schema; the first
    problem, with where in the file it is."""
    validator = jsonschema.Draft202012Validator({"$defs": schema["$defs"], "$ref": f"#/$defs/{kind}"})
    error = jsonschema.exceptions.best_match(validator.iter_errors(data))
    if error is not None:
        place = "/".join(str(p) for p in error.absolute_path) or "the file"
        raise DataError(f"{where}: {place}: {error.message}")


def text(value, where):
    if not isinstance(value, str) or not value:
        raise DataError(f"{where}: a non-empty string is expected")
    if any(ord(c) < 0x20 for c in value) or '"' in value or "\\" in value:
        raise DataError(f"{where}: control characters, quotes and backslashes are not allowed")
    return value


def whole_yuan(obj, key, where):
    value = text(obj[key], f"{where}.{key}")
    if not WHOLE_YUAN.match(value):
        raise DataError(f"{where}: \"{key}\" is a whole number of yuan")
    return value


def date(value, where):
    m = DATE.match(text(value, where))
    if not m:
        raise DataError(f"{where}: a date YYYY-MM-DD is expected")
    return "{%d, %d, %d}" % (int(m[1]), int(m[2]), int(m[3]))


def sources(value, where):
    return ['{"%s", "%s"}' % (text(source["title"], f"{where}[{i}].title"), source["url"])
            for i, source in enumerate(value)]


def span_of(rule, where):
    """A rule's first and last day (kNoEnd while in force) as C++."""
    to = "kNoEnd" if rule["in_force_to"] is None else date(rule["in_force_to"], where + ".in_force_to")
    return date(rule["in_force_from"], where + ".in_force_from"), to


def source_list(name, value, where):
    """A rule's sources as the C++ array name."""
    return f"inline constexpr Source {name}[] = {{\n    " + ",\n    ".join(sources(value, where)) + "};"


def table(path, data, index):
    where = path.name
    deduction = whole_yuan(data, "deduction", where)
    brackets = data["brackets"]
    rows = []
    for i, bracket in enumerate(brackets):
        place = f"{where}: bracket {i + 1}"
        last = i + 1 == len(brackets)
        upper = bracket["upper_limit"]
        if last != (upper is None):
            raise DataError(f"{place}: only the last bracket is open (null)")
        rate = bracket["rate_percent"]
        if upper is None:
            rows.append('{kOpenLimit, %s, {}, "%s"}' % (rate, rate))
        else:
            rows.append('{%s00, %s, "%s", "%s"}' % (upper, rate, upper, rate))
    to = data["in_force_to"]
    since = data.get("from_january_since")
    low = data.get("low_earner_since")
    lines = [
        f"inline constexpr LawBracket kBrackets{index}[] = {{\n    " + ",\n    ".join(rows) + "};",
        source_list(f"kSources{index}", data["sources"], where + ".sources"),
    ]
    entry = ("{.from = %s, .to = %s, .from_january_since = %s, .low_earner_since = %s, .method = %s, "
             ".deduction = %s00, "
             ".brackets = kBrackets%d, .sources = kSources%d, .file = \"%s\"}" % (
                 date(data["in_force_from"], where + ".in_force_from"),
                 "kNoEnd" if to is None else date(to, where + ".in_force_to"),
                 "kNoEnd" if since is None else date(since, where + ".from_january_since"),
                 "kNoEnd" if low is None else date(low, where + ".low_earner_since"),
                 "Method::kMonthly" if data["method"] == "monthly" else "Method::kCumulative",
                 deduction, index, index, path.name))
    return lines, entry


def bonus(path, data):
    lines, entries = [], []
    for i, rule in enumerate(data["annual_bonus"]):
        where = f"{path.name}: rule {i + 1}"
        lines.append(source_list(f"kBonusSources{i}", rule["sources"], where))
        entries.append("{%s, %s, %s, kBonusSources%d}" % (
            date(rule["in_force_from"], where), date(rule["in_force_to"], where),
            "true" if rule["shortfall_first"] else "false", i))
    return lines, entries


def special_deductions(path, data):
    """The items in the file's order, which is the order of a choice in the
    core and of the page's chooser."""
    groups = {}
    group_entries = []
    for group in data["groups"]:
        if group["group"] in groups:
            raise DataError(f"{path.name}: group \"{group['group']}\" is given twice")
        groups[group["group"]] = group["label"]
        group_entries.append('{"%s", "%s", "%s"}' % (group["group"], text(group["label"], path.name),
                                                   text(group["label_en"], path.name)))
    lines, entries, seen = [], [], set()
    for i, item in enumerate(data["special_additional_deductions"]):
        where = f"{path.name}: item {i + 1}"
        name = item["item"]
        if name in seen:
            raise DataError(f"{where}: \"{name}\" is given twice")
        seen.add(name)
        group = item.get("group", "")
        if group and group not in groups:
            raise DataError(f"{where}: \"group\" names no group of \"groups\"")
        if item.get("agreed_share", False) and item["per"] != "person":
            raise DataError(f"{where}: an agreed share is one person's")
        rows = []
        for j, amount in enumerate(item["amounts"]):
            place = f"{where}: amount {j + 1}"
            monthly = whole_yuan(amount, "monthly", place)
            start, to = amount["in_force_from"], amount["in_force_to"]
            # The chooser takes a tax year's amount from its first day: an
            # amount must hold for whole years.
            if not start.endswith("-01-01") or (to is not None and not to.endswith("-12-31")):
                raise DataError(f"{place}: an amount changes only on 1 January (from YYYY-01-01 to YYYY-12-31)")
            rows.append("{%s, %s, %s00}" % (date(start, place + ".in_force_from"),
                                           "kNoEnd" if to is None else date(to, place + ".in_force_to"), monthly))
        lines.append(f"inline constexpr DeductionAmount kDeductionAmounts{i}[] = {{\n    " + ",\n    ".join(rows) + "};")
        lines.append(source_list(f"kDeductionSources{i}", item["sources"], where))
        entries.append(
            '{.id = "%s", .label = "%s", .label_english = "%s", .group = "%s", .per_child = %s, .half_share = %s, .agreed_share = %s, '
            ".amounts = kDeductionAmounts%d, .sources = kDeductionSources%d}" % (
                name, text(item["label"], where), text(item["label_en"], where), group, "true" if item["per"] == "child" else "false",
                "true" if item["half_share"] else "false", "true" if item.get("agreed_share", False) else "false",
                i, i))
    lines.append("inline constexpr DeductionGroup kDeductionGroups[] = {\n    " + ",\n    ".join(group_entries) + "};")
    return lines, entries


def bracket_rows(brackets, where):
    rows = []
    for i, bracket in enumerate(brackets):
        last = i + 1 == len(brackets)
        upper, rate = bracket["upper_limit"], bracket["rate_percent"]
        if last != (upper is None):
            raise DataError(f"{where}: bracket {i + 1}: only the last bracket is open (null)")
        rows.append('{kOpenLimit, %s, {}, "%s"}' % (rate, rate) if upper is None else
                    '{%s00, %s, "%s", "%s"}' % (upper, rate, upper, rate))
    return rows


def each_kind(kinds, where):
    """A rule's kinds with their index and place, each kind given once."""
    seen = set()
    for j, kind in enumerate(kinds):
        place = f"{where}: kind {j + 1}"
        if kind["kind"] in seen:
            raise DataError(f"{place}: \"{kind['kind']}\" is given twice")
        seen.add(kind["kind"])
        yield j, kind, place


def payments(path, data):
    """Each rule's kinds as tables of their own (no deduction: the expenses
    are the rule's), for the same bracket arithmetic as every table."""
    lines, entries = [], []
    for i, rule in enumerate(data["payments"]):
        where = f"{path.name}: rule {i + 1}"
        start, to = span_of(rule, where)
        lines.append(source_list(f"kPaymentSources{i}", rule["sources"], where))
        kinds = []
        for j, kind, place in each_kind(rule["kinds"], where):
            lines.append(f"inline constexpr LawBracket kPaymentBrackets{i}_{j}[] = {{\n    "
                         + ",\n    ".join(bracket_rows(kind["brackets"], place)) + "};")
            kinds.append('{.kind = "%s", .label = "%s", .counted_percent = %s, .table = {.from = %s, .to = %s, '
                         ".from_january_since = kNoEnd, .low_earner_since = kNoEnd, .method = Method::kMonthly, "
                         '.deduction = 0, .brackets = kPaymentBrackets%d_%d, .sources = kPaymentSources%d, '
                         '.file = "%s"}}' % (kind["kind"], text(kind["label"], place), kind["counted_percent"],
                                             start, to, i, j, i, path.name))
        lines.append(f"inline constexpr PaymentKind kPaymentKinds{i}[] = {{\n    " + ",\n    ".join(kinds) + "};")
        entries.append("{.from = %s, .to = %s, .expense_threshold = %s00, .fixed_expense = %s00, "
                       ".expense_percent = %s, .non_resident_counted_percent = %s, .kinds = kPaymentKinds%d, "
                       ".sources = kPaymentSources%d}" % (
                           start, to, whole_yuan(rule, "expense_threshold", where),
                           whole_yuan(rule, "fixed_expense", where), rule["expense_percent"],
                           rule["non_resident_counted_percent"], i, i))
    return lines, entries


def settlement(path, data):
    """The settlement's caps, donation share and exemption, each over its
    dates (of the tax year's last day)."""
    rules = data["settlement"]
    lines = []
    caps, donations, exemptions = [], [], []
    for i, cap in enumerate(rules["caps"]):
        where = f"{path.name}: cap {i + 1}"
        lines.append(source_list(f"kCapSources{i}", cap["sources"], where))
        start, to = span_of(cap, where)
        caps.append('{.item = "%s", .from = %s, .to = %s, .cap = %s00, .sources = kCapSources%d}' % (
            cap["item"], start, to, whole_yuan(cap, "cap", where), i))
    for i, rule in enumerate(rules["donation"]):
        where = f"{path.name}: donation {i + 1}"
        lines.append(source_list(f"kDonationSources{i}", rule["sources"], where))
        start, to = span_of(rule, where)
        separately = "true" if rule.get("separately_taxed_take_donations", False) else "false"
        donations.append("{.from = %s, .to = %s, .percent = %s, .separately_taxed = %s, .sources = kDonationSources%d}" % (
            start, to, rule["percent"], separately, i))
    for i, rule in enumerate(rules["exemption"]):
        where = f"{path.name}: exemption {i + 1}"
        lines.append(source_list(f"kExemptionSources{i}", rule["sources"], where))
        start, to = span_of(rule, where)
        exemptions.append("{.from = %s, .to = %s, .income_at_most = %s00, .balance_at_most = %s00, .sources = kExemptionSources%d}" % (
            start, to, whole_yuan(rule, "income_at_most", where), whole_yuan(rule, "balance_at_most", where), i))
    lines.append("inline constexpr SettlementCap kSettlementCaps[] = {\n    " + ",\n    ".join(caps) + "};")
    lines.append("inline constexpr DonationRule kDonationRules[] = {\n    " + ",\n    ".join(donations) + "};")
    lines.append("inline constexpr ExemptionRule kExemptionRules[] = {\n    " + ",\n    ".join(exemptions) + "};")
    return lines


def lump_sums(path, data):
    lines, entries = [], []
    for i, rule in enumerate(data["lump_sums"]):
        where = f"{path.name}: rule {i + 1}"
        lines.append(source_list(f"kLumpSumSources{i}", rule["sources"], where))
        start, to = span_of(rule, where)
        entries.append('{.kind = "%s", .from = %s, .to = %s, .sources = kLumpSumSources%d}' % (
            rule["kind"], start, to, i))
    lines.append("inline constexpr LumpSumRule kLumpSumRules[] = {\n    " + ",\n    ".join(entries) + "};")
    return lines


def hundredths(value, where):
    """A percent with at most two decimals ("0.5") in hundredths of a
    percent (50)."""
    whole, _, decimals = text(value, where).partition(".")
    return int(whole) * 100 + int((decimals + "00")[:2])


def social_insurance(path, data):
    """The employee's contributions: each item's rate where the law sets
    one, and the range the law allows."""
    lines, entries, seen = [], [], set()
    for i, item in enumerate(data["social_insurance"]):
        where = f"{path.name}: item {i + 1}"
        if item["item"] in seen:
            raise DataError(f"{where}: \"{item['item']}\" is given twice")
        seen.add(item["item"])
        rate = -1 if item["percent"] is None else hundredths(item["percent"], where)
        least = hundredths(item.get("percent_least", "0"), where)
        most = hundredths(item.get("percent_most", "100"), where)
        if least > most or (rate >= 0 and not least <= rate <= most):
            raise DataError(f"{where}: the percent lies within percent_least and percent_most")
        lines.append(source_list(f"kContributionSources{i}", item["sources"], where))
        entries.append('{.id = "%s", .label = "%s", .label_english = "%s", .rate = %d, .least = %d, .most = %d, '
                       ".sources = kContributionSources%d}" % (
                           item["item"], text(item["label"], where), text(item["label_en"], where), rate, least,
                           most, i))
    lines.append("inline constexpr ContributionItem kContributionItems[] = {\n    " + ",\n    ".join(entries) + "};")
    return lines


def classified_incomes(path, data):
    """The classified incomes' rules by date: the rate, the kinds, rent's
    expenses; a home's rent at its own rate; listed shares' dividends
    counted by the days they were held."""
    lines, rules, homes, listed = [], [], [], []
    for i, rule in enumerate(data["classified_incomes"]):
        where = f"{path.name}: rule {i + 1}"
        start, to = span_of(rule, where)
        lines.append(source_list(f"kClassifiedSources{i}", rule["sources"], where))
        kinds = []
        for _, kind, place in each_kind(rule["kinds"], where):
            kinds.append('{"%s", "%s", "%s"}' % (kind["kind"], text(kind["label"], place),
                                                 text(kind["label_en"], place)))
        lines.append(f"inline constexpr ClassifiedKind kClassifiedKinds{i}[] = {{\n    " + ",\n    ".join(kinds) + "};")
        rent = rule["rent"]
        rules.append('{.from = %s, .to = %s, .rate_percent = %s, .kinds = kClassifiedKinds%d, '
                     '.rent = {.expense_threshold = %s00, .fixed_expense = %s00, .expense_percent = %s, '
                     '.repairs_cap = %s00}, .reading = "%s", .sources = kClassifiedSources%d}' % (
                         start, to, rule["rate_percent"], i, whole_yuan(rent, "expense_threshold", where),
                         whole_yuan(rent, "fixed_expense", where), rent["expense_percent"],
                         whole_yuan(rent, "repairs_cap", where), text(rule["reading"], where), i))
    for i, rule in enumerate(data["rent_of_homes"]):
        where = f"{path.name}: rent of homes {i + 1}"
        start, to = span_of(rule, where)
        lines.append(source_list(f"kHomeRentSources{i}", rule["sources"], where))
        homes.append("{.from = %s, .to = %s, .rate_percent = %s, .sources = kHomeRentSources%d}" % (
            start, to, rule["rate_percent"], i))
    for i, rule in enumerate(data["listed_dividends"]):
        where = f"{path.name}: listed dividends {i + 1}"
        start, to = span_of(rule, where)
        lines.append(source_list(f"kListedSources{i}", rule["sources"], where))
        shares, previous = [], 0
        for j, share in enumerate(rule["holding"]):
            days = share["held_days_at_most"]
            last = j + 1 == len(rule["holding"])
            if last != (days is None):
                raise DataError(f"{where}: holding {j + 1}: only the last holding period is open (null)")
            if days is not None and int(days) <= previous:
                raise DataError(f"{where}: holding {j + 1}: the periods grow one after another")
            previous = int(days) if days is not None else previous
            shares.append("{%s, %s}" % ("-1" if days is None else days, share["counted_percent"]))
        lines.append(f"inline constexpr HoldingShare kHolding{i}[] = {{\n    " + ",\n    ".join(shares) + "};")
        listed.append('{.from = %s, .to = %s, .holding = kHolding%d, .reading = "%s", .sources = kListedSources%d}' % (
            start, to, i, text(rule["reading"], where), i))
    lines.append("inline constexpr ClassifiedRule kClassifiedRules[] = {\n    " + ",\n    ".join(rules) + "};")
    lines.append("inline constexpr HomeRentRule kHomeRentRules[] = {\n    " + ",\n    ".join(homes) + "};")
    lines.append("inline constexpr ListedDividendRule kListedDividendRules[] = {\n    " + ",\n    ".join(listed) + "};")
    return lines


def business(path, data):
    """The business income's annual tables by date (as tables of their own,
    for the same bracket arithmetic as every table) and the halving for
    individual businesses."""
    rules = data["business"]
    lines, tables, halvings = [], [], []
    for i, rule in enumerate(rules["tables"]):
        where = f"{path.name}: table {i + 1}"
        start, to = span_of(rule, where)
        lines.append(source_list(f"kBusinessSources{i}", rule["sources"], where))
        lines.append(f"inline constexpr LawBracket kBusinessBrackets{i}[] = {{\n    "
                     + ",\n    ".join(bracket_rows(rule["brackets"], where)) + "};")
        tables.append("{.from = %s, .to = %s, .from_january_since = kNoEnd, .low_earner_since = kNoEnd, "
                      ".method = Method::kMonthly, .deduction = 0, .brackets = kBusinessBrackets%d, "
                      '.sources = kBusinessSources%d, .file = "%s"}' % (start, to, i, i, path.name))
    for i, rule in enumerate(rules["halving"]):
        where = f"{path.name}: halving {i + 1}"
        start, to = span_of(rule, where)
        lines.append(source_list(f"kHalvingSources{i}", rule["sources"], where))
        halvings.append("{.from = %s, .to = %s, .limit = %s00, .percent = %s, .sources = kHalvingSources%d}" % (
            start, to, whole_yuan(rule, "limit", where), rule["percent"], i))
    lines.append("inline constexpr LawTable kBusinessTables[] = {\n    " + ",\n    ".join(tables) + "};")
    lines.append("inline constexpr HalvingRule kHalvingRules[] = {\n    " + ",\n    ".join(halvings) + "};")
    return lines


# A data file's kind by the key that holds its rules; a file with none of
# them is a table.
KINDS = {"classified_incomes": "classified_incomes", "business": "business",
         "social_insurance": "social_insurance", "lump_sums": "lump_sums", "settlement": "settlement",
         "payments": "payments", "annual_bonus": "bonus_rules",
         "special_additional_deductions": "special_deductions"}


def kind_of(data):
    if isinstance(data, dict):
        for key, kind in KINDS.items():
            if key in data:
                return kind
    return "table"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--schema", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    body, tables, rules, deductions, payment_rules = [], [], [], [], []
    settled = lumped = insured = classified = businesses = False
    try:
        schema = json.loads(Path(args.schema).read_text(encoding="utf-8"))
        for name in sorted(args.files, key=lambda f: Path(f).name):
            path = Path(name)
            data = json.loads(path.read_text(encoding="utf-8"))
            kind = kind_of(data)
            check_schema(schema, kind, data, path.name)
            if kind == "bonus_rules":
                lines, entries = bonus(path, data)
                rules += entries
            elif kind == "lump_sums":
                lines = lump_sums(path, data)
                lumped = True
            elif kind == "classified_incomes":
                lines = classified_incomes(path, data)
                classified = True
            elif kind == "business":
                lines = business(path, data)
                businesses = True
            elif kind == "social_insurance":
                lines = social_insurance(path, data)
                insured = True
            elif kind == "settlement":
                lines = settlement(path, data)
                settled = True
            elif kind == "payments":
                lines, entries = payments(path, data)
                payment_rules += entries
            elif kind == "special_deductions":
                lines, entries = special_deductions(path, data)
                deductions += entries
            else:
                lines, entry = table(path, data, len(tables))
                tables.append(entry)
            body += lines
    except (DataError, json.JSONDecodeError, OSError) as error:
        print(f"gen_law_tables: {error}", file=sys.stderr)
        return 1
    if not tables or not rules or not deductions or not payment_rules or not settled or not lumped or not insured \
            or not classified or not businesses:
        print("gen_law_tables: no tables, bonus rules, special additional deductions, payments, settlement, "
              "lump sums, social insurance, classified incomes or business income", file=sys.stderr)
        return 1
    out = ["// Made by tools/gen_law_tables.py from the files in schedules/; edit those.", ""]
    out += body
    out.append("inline constexpr LawTable kTables[] = {\n    " + ",\n    ".join(tables) + "};")
    out.append("inline constexpr BonusRule kBonusRules[] = {\n    " + ",\n    ".join(rules) + "};")
    out.append("inline constexpr SpecialDeduction kSpecialDeductions[] = {\n    " + ",\n    ".join(deductions) + "};")
    out.append("inline constexpr PaymentRule kPaymentRules[] = {\n    " + ",\n    ".join(payment_rules) + "};")
    Path(args.out).write_text("\n".join(out) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
