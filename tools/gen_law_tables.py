#!/usr/bin/env python3
"""Turns the law's data files (schedules/*.json) into C++ constants.

The tables, their dates, deductions and sources are written once, in the data
files; the core is built with them, so nothing is read at run time. This
script only transcribes: it checks the files strictly (an unknown key, a
malformed date or amount stops the build) and leaves every rule, quick
deductions included, to the core, where the tests check them.

    gen_law_tables.py --out law_tables.inc schedules/*.json
"""

import argparse
import json
import re
import sys
from pathlib import Path

TABLE_KEYS = {"in_force_from", "in_force_to", "method", "deduction", "sources", "brackets",
              "from_january_since"}
BRACKET_KEYS = {"upper_limit", "rate_percent"}
SOURCE_KEYS = {"title", "url"}
BONUS_KEYS = {"in_force_from", "in_force_to", "shortfall_first", "sources"}
DEDUCTION_KEYS = {"item", "per", "half_share", "amounts", "sources"}
AMOUNT_KEYS = {"in_force_from", "in_force_to", "monthly"}
# The special additional deductions the core knows, by the data file's name.
DEDUCTION_ITEMS = {
    "children_education": "kChildrenEducation", "infant_care": "kInfantCare",
    "continuing_education": "kContinuingEducation", "housing_loan_interest": "kHousingLoanInterest",
    "housing_rent_large_city": "kHousingRentLargeCity", "housing_rent_medium_city": "kHousingRentMediumCity",
    "housing_rent_small_city": "kHousingRentSmallCity", "elderly_support_only_child": "kElderlySupportOnlyChild",
    "elderly_support_shared": "kElderlySupportShared"}
DATE = re.compile(r"^(\d{4})-(\d{2})-(\d{2})$")
WHOLE_YUAN = re.compile(r"^[1-9]\d{0,11}$")
PERCENT = re.compile(r"^(100|[1-9]?\d)$")


class DataError(Exception):
    pass


def check_keys(obj, allowed, required, where):
    if not isinstance(obj, dict):
        raise DataError(f"{where}: an object is expected")
    for key in obj:
        if key not in allowed:
            raise DataError(f"{where}: unknown field \"{key}\"")
    for key in required:
        if key not in obj:
            raise DataError(f"{where}: \"{key}\" is missing")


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
    if not isinstance(value, list) or not value:
        raise DataError(f"{where}: at least one source is expected")
    out = []
    for i, source in enumerate(value):
        place = f"{where}[{i}]"
        check_keys(source, SOURCE_KEYS, SOURCE_KEYS, place)
        url = text(source["url"], place + ".url")
        if not url.startswith("https://"):
            raise DataError(f"{place}.url: a public https address is expected")
        out.append('{"%s", "%s"}' % (text(source["title"], place + ".title"), url))
    return out


def table(path, data, index):
    where = path.name
    check_keys(data, TABLE_KEYS, TABLE_KEYS - {"from_january_since"}, where)
    method = data["method"]
    if method not in ("monthly", "cumulative"):
        raise DataError(f"{where}: \"method\" is monthly or cumulative")
    deduction = whole_yuan(data, "deduction", where)
    brackets = data["brackets"]
    if not isinstance(brackets, list) or not brackets:
        raise DataError(f"{where}: \"brackets\" holds no bracket")
    rows = []
    for i, bracket in enumerate(brackets):
        place = f"{where}: bracket {i + 1}"
        check_keys(bracket, BRACKET_KEYS, BRACKET_KEYS, place)
        last = i + 1 == len(brackets)
        upper = bracket["upper_limit"]
        if last != (upper is None):
            raise DataError(f"{place}: only the last bracket is open (null)")
        rate = text(bracket["rate_percent"], place)
        if not PERCENT.match(rate):
            raise DataError(f"{place}: \"rate_percent\" is a whole percentage")
        if upper is None:
            rows.append('{kOpenLimit, %s, {}, "%s"}' % (rate, rate))
        else:
            if not WHOLE_YUAN.match(text(upper, place)):
                raise DataError(f"{place}: \"upper_limit\" is a whole number of yuan")
            rows.append('{%s00, %s, "%s", "%s"}' % (upper, rate, upper, rate))
    to = data["in_force_to"]
    since = data.get("from_january_since")
    lines = [
        f"inline constexpr LawBracket kBrackets{index}[] = {{\n    " + ",\n    ".join(rows) + "};",
        f"inline constexpr Source kSources{index}[] = {{\n    "
        + ",\n    ".join(sources(data["sources"], where + ".sources")) + "};",
    ]
    entry = ("{.from = %s, .to = %s, .from_january_since = %s, .method = %s, .deduction = %s00, "
             ".brackets = kBrackets%d, .sources = kSources%d, .file = \"%s\"}" % (
                 date(data["in_force_from"], where + ".in_force_from"),
                 "kNoEnd" if to is None else date(to, where + ".in_force_to"),
                 "kNoEnd" if since is None else date(since, where + ".from_january_since"),
                 "Method::kMonthly" if method == "monthly" else "Method::kCumulative",
                 deduction, index, index, path.name))
    return lines, entry


def bonus(path, data):
    check_keys(data, {"annual_bonus"}, {"annual_bonus"}, path.name)
    lines, entries = [], []
    for i, rule in enumerate(data["annual_bonus"]):
        where = f"{path.name}: rule {i + 1}"
        check_keys(rule, BONUS_KEYS, BONUS_KEYS, where)
        if not isinstance(rule["shortfall_first"], bool):
            raise DataError(f"{where}: \"shortfall_first\" is true or false")
        lines.append(f"inline constexpr Source kBonusSources{i}[] = {{\n    "
                     + ",\n    ".join(sources(rule["sources"], where)) + "};")
        entries.append("{%s, %s, %s, kBonusSources%d}" % (
            date(rule["in_force_from"], where), date(rule["in_force_to"], where),
            "true" if rule["shortfall_first"] else "false", i))
    return lines, entries


def special_deductions(path, data):
    check_keys(data, {"special_additional_deductions"}, {"special_additional_deductions"}, path.name)
    lines, entries, seen = [], [], set()
    for i, item in enumerate(data["special_additional_deductions"]):
        where = f"{path.name}: item {i + 1}"
        check_keys(item, DEDUCTION_KEYS, DEDUCTION_KEYS, where)
        name = item["item"]
        if name not in DEDUCTION_ITEMS or name in seen:
            raise DataError(f"{where}: \"item\" is one of {', '.join(sorted(DEDUCTION_ITEMS))}, once each")
        seen.add(name)
        if item["per"] not in ("child", "person"):
            raise DataError(f"{where}: \"per\" is \"child\" or \"person\"")
        if not isinstance(item["half_share"], bool):
            raise DataError(f"{where}: \"half_share\" is true or false")
        amounts = item["amounts"]
        if not isinstance(amounts, list) or not amounts:
            raise DataError(f"{where}: \"amounts\" is a non-empty list")
        rows = []
        for j, amount in enumerate(amounts):
            place = f"{where}: amount {j + 1}"
            check_keys(amount, AMOUNT_KEYS, AMOUNT_KEYS, place)
            monthly = whole_yuan(amount, "monthly", place)
            to = amount["in_force_to"]
            rows.append("{%s, %s, %s00}" % (date(amount["in_force_from"], place + ".in_force_from"),
                                           "kNoEnd" if to is None else date(to, place + ".in_force_to"), monthly))
        lines.append(f"inline constexpr DeductionAmount kDeductionAmounts{i}[] = {{\n    " + ",\n    ".join(rows) + "};")
        lines.append(f"inline constexpr Source kDeductionSources{i}[] = {{\n    "
                     + ",\n    ".join(sources(item["sources"], where)) + "};")
        entries.append("{DeductionItem::%s, %s, %s, kDeductionAmounts%d, kDeductionSources%d}" % (
            DEDUCTION_ITEMS[name], "true" if item["per"] == "child" else "false",
            "true" if item["half_share"] else "false", i, i))
    if seen != set(DEDUCTION_ITEMS):
        raise DataError(f"{path.name}: missing items: {', '.join(sorted(set(DEDUCTION_ITEMS) - seen))}")
    return lines, entries


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    body, tables, rules, deductions = [], [], [], []
    try:
        for name in sorted(args.files, key=lambda f: Path(f).name):
            path = Path(name)
            data = json.loads(path.read_text(encoding="utf-8"))
            if isinstance(data, dict) and "annual_bonus" in data:
                lines, entries = bonus(path, data)
                rules += entries
            elif isinstance(data, dict) and "special_additional_deductions" in data:
                lines, entries = special_deductions(path, data)
                deductions += entries
            else:
                lines, entry = table(path, data, len(tables))
                tables.append(entry)
            body += lines
    except (DataError, json.JSONDecodeError, OSError) as error:
        print(f"gen_law_tables: {error}", file=sys.stderr)
        return 1
    if not tables or not rules or not deductions:
        print("gen_law_tables: no tables, no bonus rules or no special additional deductions", file=sys.stderr)
        return 1
    out = ["// Made by tools/gen_law_tables.py from the files in schedules/; edit those.", ""]
    out += body
    out.append("inline constexpr LawTable kTables[] = {\n    " + ",\n    ".join(tables) + "};")
    out.append("inline constexpr BonusRule kBonusRules[] = {\n    " + ",\n    ".join(rules) + "};")
    out.append("inline constexpr SpecialDeduction kSpecialDeductions[] = {\n    " + ",\n    ".join(deductions) + "};")
    Path(args.out).write_text("\n".join(out) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
