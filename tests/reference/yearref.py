#!/usr/bin/env python3
"""An independent reference for today's law: a year of cumulative withholding
and the annual bonus, in exact fractions of a yuan.

It shares nothing with the C++ core but the law itself, and takes that from
the published form of the tables (rates with the quick deductions printed
beside them), not from the data files the core is built from.

  yearref.py --check PATH/TO/taxcalc [--employees N] [--bonuses M] [--choices C] [--sequence S]
      generates N employees' years (new starters, unpaid months, deductions
      above the wages, cumulative amounts on and next to every limit), runs
      `taxcalc --year --employees` on them at once, M bonuses as requests
      to one `taxcalc answer`, and C years with a bonus through `taxcalc
      --year --bonus` (taxed on its own against added to the wages), and
      compares every figure; exits 1 at the first disagreement.
      With --payments P, P payments for services, articles and royalties
      (resident or not) by the published advance rates, as requests to one
      `taxcalc answer`. With --settlements N, N annual settlements, and as
      many severance payments and early retirements, likewise.
      With --payroll-files F, F payrolls written as spreadsheets export them
      (a header in Chinese or English in a random order, the social insurance
      in its parts, columns to pass over, tab-separated text with empty
      cells, .xlsx and .ods written here, one file a month named in any
      order) through `taxcalc year --employees FILE...`.
      With --incomes I, I classified incomes (interest, dividends of listed
      shares by the days held, rent with taxes, repairs and a home's rate,
      transfers, incidental income) and I years of business income (the
      tables by year, the halving of individual businesses), likewise.
      With --months K, K months' wages by the table of a random date
      through `taxcalc --on DATE --batch` (tax, bracket, and the salary for
      a pay after tax with --gross).
"""
import argparse
import io
import os
import random
import json
import subprocess
import sys
import tempfile
import zipfile
from datetime import date, timedelta
from fractions import Fraction
from xml.sax.saxutils import escape

# Upper limit (None: open), rate in percent, published quick deduction.
ANNUAL = [(36000, 3, 0), (144000, 10, 2520), (300000, 20, 16920), (420000, 25, 31920),
          (660000, 30, 52920), (960000, 35, 85920), (None, 45, 181920)]
MONTHLY_2018 = [(3000, 3, 0), (12000, 10, 210), (25000, 20, 1410), (35000, 25, 2660),
                (55000, 30, 4410), (80000, 35, 7160), (None, 45, 15160)]
MONTHLY_2011 = [(1500, 3, 0), (4500, 10, 105), (9000, 20, 555), (35000, 25, 1005),
                (55000, 30, 2755), (80000, 35, 5505), (None, 45, 13505)]
MONTHLY_1994 = [(500, 5, 0), (2000, 10, 25), (5000, 15, 125), (20000, 20, 375), (40000, 25, 1375),
                (60000, 30, 3375), (80000, 35, 6375), (100000, 40, 10375), (None, 45, 15375)]
# From (inclusive), monthly table, deduction.
MONTHLY = [(date(1994, 1, 1), MONTHLY_1994, 800), (date(2006, 1, 1), MONTHLY_1994, 1600),
           (date(2008, 3, 1), MONTHLY_1994, 2000), (date(2011, 9, 1), MONTHLY_2011, 3500),
           (date(2018, 10, 1), MONTHLY_2018, 5000)]
BASIC = 5000
CENT = Fraction(1, 100)


def half_up(x):
    """x rounded half up to the fen."""
    return Fraction((x * 100 + Fraction(1, 2)).__floor__(), 100)


def bracket(table, amount):
    for upper, rate, quick in table:
        if upper is None or amount <= upper:
            return rate, quick
    raise AssertionError


def yuan(x):
    sign = "-" if x < 0 else ""
    fen = abs(x) * 100
    assert fen.denominator == 1
    return f"{sign}{fen.numerator // 100}.{fen.numerator % 100:02d}"


def year_lines(key, months):
    """The expected output lines for one employee's months
    [(year, month, salary, special, additional, other)]."""
    out = []
    first = months[0][1]
    income = deductions = net = withheld = take_home_total = Fraction(0)
    for year, month, salary, special, additional, other in months:
        own = special + additional + other
        net += salary - own
        income += salary
        deductions += own
        basic = BASIC * (month - first + 1)
        taxable = max(Fraction(0), net - basic)
        rate, quick = bracket(ANNUAL, taxable)
        tax = half_up(taxable * rate / 100 - quick)
        w = max(Fraction(0), tax - withheld)
        withheld += w
        take_home = salary - special - w
        take_home_total += take_home
        last = [yuan(income), yuan(deductions + basic), yuan(taxable), str(rate), yuan(Fraction(quick)),
                yuan(tax), yuan(withheld)]
        out.append("\t".join([key, f"{year}-{month:02d}", yuan(w), yuan(take_home)] + last))
    out.append("\t".join([key, "total", yuan(withheld), yuan(take_home_total)] + last))
    return out


def amount(rng, scale):
    return Fraction(rng.randrange(0, int(scale * 100) + 1), 100)


def random_year(rng):
    year = rng.randrange(2019, 2028)
    first = 1 if rng.random() < 0.6 else rng.randrange(1, 13)
    last = 12 if rng.random() < 0.7 else rng.randrange(first, 13)
    kind = rng.random()
    months = []
    running = Fraction(0)
    for m in range(first, last + 1):
        if kind < 0.3:
            # Aim the cumulative taxable amount at a limit, exactly or a fen off.
            limit = rng.choice([a for a, _, _ in ANNUAL if a is not None])
            target = Fraction(limit) + rng.choice([0, 0, CENT, -CENT])
            salary = max(Fraction(0), target + BASIC * (m - first + 1) - running)
            salary = min(salary, Fraction(10**7))
            special = additional = other = Fraction(0)
        else:
            scale = rng.choice([3000, 12000, 40000, 200000, 2000000])
            salary = Fraction(0) if rng.random() < 0.08 else amount(rng, scale)
            special = amount(rng, scale / 4) if rng.random() < 0.7 else Fraction(0)
            additional = Fraction(rng.choice([0, 1000, 1500, 2000, 3000, 4500]))
            other = amount(rng, 2000) if rng.random() < 0.2 else Fraction(0)
        running += salary - special - additional - other
        months.append((year, m, salary, special, additional, other))
    return months


def cell_text(rng, figure, separator):
    """An amount as a spreadsheet may write it: whole or with decimals, in
    a CSV quoted and with its thousands grouped."""
    text = str(figure.numerator) if figure.denominator == 1 and rng.random() < 0.5 else yuan(figure)
    if separator in (",", ", ", ";") and rng.random() < 0.2:
        whole, _, decimals = text.partition(".")
        grouped = f"{int(whole):,}" + ("." + decimals if decimals else "")
        return '"' + grouped + '"'
    return text


def line_text(rng, key, entry):
    year, month, *figures = entry
    separator = rng.choice([" ", "\t", ",", ", ", ";"])
    texts = []
    for i, figure in enumerate(figures):
        if separator in (",", ";") and i > 0 and figure == 0 and rng.random() < 0.3:
            texts.append("")  # an empty cell of a spreadsheet
        else:
            texts.append(cell_text(rng, figure, separator))
    n = len(texts)
    while n > 1 and figures[n - 1] == 0 and rng.random() < 0.5:
        n -= 1  # trailing deductions left out
    cells = texts[:n]
    if separator in (",", ";") and rng.random() < 0.1:
        cells += [""] * rng.randrange(1, 3)  # a row padded to the widest one
    return separator.join([key, f"{year}-{month:02d}"] + cells)


def interleave(rng, per_employee):
    """The employees' lines merged in a random order, each employee's in
    its own order, as a payroll sorted by month mixes them: (key, index)."""
    remaining = [(key, len(lines)) for key, lines in per_employee]
    taken = {key: 0 for key, _ in per_employee}
    order = []
    while remaining:
        i = rng.randrange(len(remaining)) if rng.random() < 0.7 else 0
        key, count = remaining[i]
        order.append((key, taken[key]))
        taken[key] += 1
        if taken[key] == count:
            remaining.pop(i)
    return order


def check_years(taxcalc, rng, count):
    per_employee = []  # (key, lines, expected month lines, index of the refused line or None)
    for i in range(count):
        key = f"e{i}"
        months = random_year(rng)
        refused_at = None
        if i % 97 == 5 and len(months) > 2:
            # A missing month refuses that employee's year, and only it.
            refused_at = rng.randrange(1, len(months) - 1)
            months = months[:refused_at] + months[refused_at + 1:]
        answers = year_lines(key, months)
        per_employee.append((key, [line_text(rng, key, entry) for entry in months], answers, refused_at))
    by_key = {key: (lines, answers, refused_at) for key, lines, answers, refused_at in per_employee}
    lines, expected, first_seen = [], [], []
    for key, index in interleave(rng, [(key, lines) for key, lines, _, _ in per_employee]):
        employee_lines, answers, refused_at = by_key[key]
        if index == 0:
            first_seen.append(key)
        lines.append(employee_lines[index])
        if refused_at is None or index < refused_at:
            expected.append(answers[index])
        elif index == refused_at:
            expected.append(f"{key}\tERR\tline {len(lines)}: ")
    # The totals come last, in the order the employees first appeared.
    for key in first_seen:
        _, answers, refused_at = by_key[key]
        if refused_at is None:
            expected.append(answers[-1])
    # A spreadsheet's "CSV UTF-8" begins with a byte-order mark.
    text = ("\ufeff" if rng.random() < 0.5 else "") + "\n".join(lines) + "\n"
    result = subprocess.run([taxcalc, "--year", "--employees"], input=text.encode(),
                            capture_output=True, check=False)
    got = result.stdout.decode().splitlines()
    if len(got) != len(expected):
        print(f"yearref: {len(got)} lines, expected {len(expected)}", file=sys.stderr)
        return False
    for want, have in zip(expected, got):
        if want.split("\t")[1] == "ERR" and have.startswith(want):
            continue
        if want != have:
            print(f"yearref: expected\n  {want}\ngot\n  {have}", file=sys.stderr)
            return False
    refused = any("\tERR\t" in line for line in expected)
    if result.returncode != (1 if refused else 0):
        print(f"yearref: exit status {result.returncode}", file=sys.stderr)
        return False
    print(f"yearref: {count} years, {len(lines)} month lines agree")
    return True


def bonus_tax(paid, bonus, salary):
    table, deduction = None, None
    for start, t, d in MONTHLY:
        if paid >= start:
            table, deduction = t, d
    taxed = bonus
    if paid <= date(2018, 12, 31) and salary is not None and salary < deduction:
        taxed = max(Fraction(0), bonus - (deduction - salary))
    rate, quick = bracket(table, taxed / 12)
    return max(Fraction(0), half_up(taxed * rate / 100 - quick))


def answers_agree(taxcalc, cases, shown, what):
    """Whether taxcalc answer, one process for all the cases' requests,
    answers each as the model wants: shown(answer) is compared with the
    case's want. Says the first disagreement, or how many agree as what."""
    lines = "".join(json.dumps(request, separators=(",", ":")) + "\n" for request, _ in cases)
    result = subprocess.run([taxcalc, "answer"], input=lines, capture_output=True, text=True, check=False)
    answers = [json.loads(line) for line in result.stdout.splitlines()]
    if len(answers) != len(cases):
        print(f"yearref: taxcalc answer gave {len(answers)} answers for {len(cases)} requests: {result.stderr}",
              file=sys.stderr)
        return False
    for (request, want), answer in zip(cases, answers):
        if "error" in answer or shown(answer) != want:
            print(f"yearref: {json.dumps(request)}\nexpected {want!r}\ngot {answer}", file=sys.stderr)
            return False
    print(f"yearref: {len(cases)} {what} agree")
    return True


def tax_of(answer):
    return answer.get("tax")


def check_bonuses(taxcalc, rng, count):
    start, end = date(2005, 1, 1), date(2027, 12, 31)
    cases = []
    for _ in range(count):
        paid = start + timedelta(days=rng.randrange((end - start).days + 1))
        table = [t for s, t, _ in MONTHLY if paid >= s][-1]
        limits = [u for u, _, _ in table if u is not None]
        if rng.random() < 0.6:
            bonus = Fraction(rng.choice(limits) * 12) + rng.choice([0, CENT, -CENT, 12 * CENT])
        else:
            bonus = amount(rng, rng.choice([10000, 100000, 3000000]))
        salary = amount(rng, 6000) if rng.random() < 0.5 else None
        request = {"command": "bonus", "amount": yuan(bonus), "on": paid.isoformat()}
        if salary is not None:
            request["salary"] = yuan(salary)
        cases.append((request, yuan(bonus_tax(paid, bonus, salary))))
    return answers_agree(taxcalc, cases, tax_of, "bonuses")


def annual_tax(taxable):
    taxable = max(Fraction(0), taxable)
    rate, quick = bracket(ANNUAL, taxable)
    return half_up(taxable * rate / 100 - quick)


def check_choices(taxcalc, rng, count):
    """The bonus taxed on its own against added to the year's wages."""
    for _ in range(count):
        months = random_year(rng)
        year = months[0][0]
        limits = [u for u, _, _ in MONTHLY_2018 if u is not None]
        if rng.random() < 0.6:
            bonus = Fraction(rng.choice(limits) * 12) + rng.choice([0, CENT, 100 * CENT, 2000])
        else:
            bonus = amount(rng, rng.choice([20000, 200000, 2000000]))
        wages = sum(m[2] for m in months)
        deductions = sum(m[3] + m[4] + m[5] for m in months)
        taxable = wages - 60000 - deductions
        wages_tax = annual_tax(taxable)
        combined = annual_tax(taxable + bonus)
        lines = {"bonus": yuan(bonus), "wages_tax": yuan(wages_tax), "combined": yuan(combined)}
        if year <= 2027:
            own = bonus_tax(date(year, 12, 31), bonus, None)
            separately = wages_tax + own
            lines.update(bonus_tax=yuan(own), separately=yuan(separately),
                         cheaper="equal" if separately == combined else
                         "separately" if separately < combined else "combined")
            # The edge below the bonus: twelve times its bracket's lower limit.
            index = next(i for i, (u, _, _) in enumerate(MONTHLY_2018) if u is None or bonus / 12 <= u)
            lower = limits[index - 1] if index > 0 else 0
            if lower:
                edge = Fraction(lower * 12)
                edge_after = edge - bonus_tax(date(year, 12, 31), edge, None)
                if edge_after > bonus - own:
                    lines["edge"] = yuan(edge) + "\t" + yuan(edge_after)
            cheaper_tax = min(separately, combined)
            lines.update(saving=yuan(max(separately, combined) - cheaper_tax))
        else:
            lines.update(bonus_tax="-", separately="-", cheaper="combined", saving="-")
            cheaper_tax = combined
        after_tax = bonus - (cheaper_tax - wages_tax)
        lines.update(after_tax=yuan(after_tax))
        text = "\n".join(line_text(rng, "", m)[1:] for m in months) + "\n"
        result = subprocess.run([taxcalc, "--year", "--bonus", yuan(bonus)], input=text,
                                capture_output=True, text=True, check=False)
        output = result.stdout.splitlines()
        # The year's take-home pay is the total line's, which the months'
        # check above holds to this model.
        if len(output) > len(months):
            year_take_home = Fraction(output[len(months)].split("\t")[2])
            lines.update(take_home_with_bonus=yuan(year_take_home + after_tax))
        got = dict(line.split("\t", 1) for line in output[len(months) + 1:])
        if got != lines or result.returncode != 0:
            print(f"yearref: bonus {yuan(bonus)} after\n{text}expected {lines}\ngot {got} {result.stderr}",
                  file=sys.stderr)
            return False
    print(f"yearref: {count} choices of the bonus's taxation agree")
    return True


def month_tax(table, deduction, salary):
    taxable = max(Fraction(0), salary - deduction)
    rate, quick = bracket(table, taxable)
    return max(Fraction(0), half_up(taxable * rate / 100 - quick)), table.index(
        next(row for row in table if row[0] is None or taxable <= row[0])) + 1


def smallest_gross(table, deduction, net):
    """The smallest salary in fen whose pay after tax reaches net, found by
    walking down from a salary that surely reaches it."""
    low, high = net - CENT, net * 2 + deduction + 1
    while high - low > CENT:
        mid = Fraction(((low + high) / 2 * 100).__floor__(), 100)
        if mid - month_tax(table, deduction, mid)[0] >= net:
            high = mid
        else:
            low = mid
    return high


def check_months(taxcalc, rng, count):
    """A month's wages by a dated table, in batches of one date each."""
    start, end = date(1994, 1, 1), date(2027, 12, 31)
    done = 0
    while done < count:
        on = start + timedelta(days=rng.randrange((end - start).days + 1))
        _, table, deduction = [m for m in MONTHLY if on >= m[0]][-1]
        limits = [u for u, _, _ in table if u is not None]
        cases, taxes, grosses = [], [], []
        for _ in range(min(500, count - done)):
            base = deduction if rng.random() < 0.7 else Fraction(rng.randrange(0, 8000))
            if rng.random() < 0.5:
                salary = base + rng.choice(limits) + rng.choice([0, CENT, -CENT])
            else:
                salary = amount(rng, rng.choice([2000, 20000, 200000]))
            salary = max(Fraction(0), salary)
            typed_base = base != deduction or rng.random() < 0.3
            cases.append(yuan(salary) + ("\t" + yuan(base) if typed_base else ""))
            tax, index = month_tax(table, base, salary)
            taxes.append(f"OK\t{yuan(tax)}\t{index}")
            grosses.append(f"OK\t{yuan(smallest_gross(table, base, salary))}")
        text = "\n".join(cases) + "\n"
        for args, want in ((["--batch", "--bracket"], taxes), (["--batch", "--gross"], grosses)):
            result = subprocess.run([taxcalc, "--on", on.isoformat(), *args], input=text,
                                    capture_output=True, text=True, check=False)
            got = result.stdout.splitlines()
            for case, w, g in zip(cases, want, got):
                if w != g:
                    print(f"yearref: --on {on} {' '.join(args)} {case!r}: expected {w!r}, got {g!r}",
                          file=sys.stderr)
                    return False
            if len(got) != len(want) or result.returncode != 0:
                print(f"yearref: --on {on} {' '.join(args)}: {len(got)} answers, exit {result.returncode}",
                      file=sys.stderr)
                return False
        done += len(cases)
    print(f"yearref: {count} months by a dated table agree (tax, bracket and gross from net)")
    return True


# The advance rates of remuneration for services (upper limit, rate, the
# published quick deduction), and the one rate of the others; the share of
# each kind that counts.
LABOUR = [(20000, 20, 0), (50000, 30, 2000), (None, 40, 7000)]
FLAT = [(None, 20, 0)]
PAYMENT_KINDS = {"labour": (LABOUR, Fraction(1)), "author": (FLAT, Fraction(70, 100)), "royalty": (FLAT, Fraction(1))}


def payment_tax(kind, payment, paid, resident):
    table, counted_share = PAYMENT_KINDS[kind]
    # The taxable amount rounded once, from the payment itself.
    if resident:
        counted = max(Fraction(0), payment - 800) if payment <= 4000 else payment * Fraction(80, 100)
    else:
        table = [t for s, t, _ in MONTHLY if paid >= s][-1]
        counted = payment * Fraction(80, 100)
    taxable = half_up(counted * counted_share)
    rate, quick = bracket(table, taxable)
    return max(Fraction(0), half_up(taxable * rate / 100 - quick))


def check_payments(taxcalc, rng, count):
    start, end = date(2019, 1, 1), date(2027, 12, 31)
    cases = []
    for _ in range(count):
        paid = start + timedelta(days=rng.randrange((end - start).days + 1))
        kind = rng.choice(sorted(PAYMENT_KINDS))
        resident = rng.random() < 0.7
        if rng.random() < 0.5:
            # On and next to the threshold and the limits of the rates.
            edge = rng.choice([Fraction(800), Fraction(4000), Fraction(25000), Fraction(62500)])
            payment = edge + rng.choice([0, CENT, -CENT, 2 * CENT])
        else:
            payment = amount(rng, rng.choice([3000, 30000, 300000]))
        request = {"command": "pay", "kind": kind, "amount": yuan(payment), "on": paid.isoformat(),
                   "non_resident": not resident}
        tax = payment_tax(kind, payment, paid, resident)
        if rng.random() < 0.3:
            # The payer's payments of the kind earlier in the month: one
            # payment with this one, which withholds what it adds to their tax.
            earlier = amount(rng, rng.choice([1000, 4000, 30000]))
            request["earlier"] = yuan(earlier)
            tax = (payment_tax(kind, earlier + payment, paid, resident)
                   - payment_tax(kind, earlier, paid, resident))
        cases.append((request, yuan(tax)))
    return answers_agree(taxcalc, cases, tax_of, "payments")


def settlement_lines(year, items):
    """The settlement's answer lines: the published rules of the tax years
    (the personal pension's 12000 from 2022, health insurance 2400, donations
    up to 30 % of the taxable income before them, exempt balances of
    2019 to 2027: income at most 120000 or a balance at most 400)."""
    get = lambda name: items.get(name, Fraction(0))  # noqa: E731
    income = (get("wages") + half_up(get("labour") * Fraction(80, 100)) + half_up(get("author") * Fraction(56, 100))
              + half_up(get("royalty") * Fraction(80, 100)))
    pension = min(get("pension"), Fraction(12000)) if year >= 2022 else Fraction(0)
    health = min(get("health_insurance"), Fraction(2400))

    def cap_of(amount):
        """30 % of a taxable amount, rounded down to the fen."""
        return Fraction(int(max(Fraction(0), amount) * Fraction(30, 100) * 100), 100)

    def way(added, bonus_first=False):
        w_income = income + (get("bonus") if added else 0)
        before = w_income - 60000 - get("special") - get("additional") - pension - health - get("other")
        # A bonus taxed on its own takes the donation within 30 % of itself
        # (announcement 2019 No. 99), before or after the comprehensive income.
        apart = not added and "bonus" in items
        left = get("donation")
        bonus_donation = Fraction(0)
        if apart and bonus_first:
            bonus_donation = min(left, cap_of(get("bonus")))
            left -= bonus_donation
        donation = min(left, cap_of(before))
        left -= donation
        if apart and not bonus_first:
            bonus_donation = min(left, cap_of(get("bonus")))
        # A donation deducted in full takes no share of the cap.
        deductions = (60000 + get("special") + get("additional") + pension + health + get("other") + donation
                      + get("donation_full"))
        taxable = max(Fraction(0), before - donation - get("donation_full"))
        rate, quick = bracket(ANNUAL, taxable)
        tax = half_up(taxable * rate / 100 - quick)
        if apart:
            tax += bonus_tax(date(year, 12, 31), get("bonus") - bonus_donation, None)
        tax = max(Fraction(0), tax - get("reduction"))
        return [("income", yuan(w_income)), ("deductions", yuan(deductions)), ("taxable", yuan(taxable)),
                ("rate_percent", str(rate)), ("quick_deduction", yuan(Fraction(quick)))], tax, w_income

    def separately():
        first, second = way(False, False), way(False, True)
        return second if second[1] < first[1] else first

    lines, tax, w_income = way(True) if "bonus" in items else way(False)
    extra = []
    if "bonus" in items:
        combined = way(True)
        separate = separately() if year <= 2027 else None
        cheaper = "combined" if separate is None or combined[1] < separate[1] else \
            "separately" if separate[1] < combined[1] else "equal"
        if separate is not None and separate[1] < combined[1]:
            lines, tax, w_income = separate
        extra = [("separately", yuan(separate[1]) if separate else "-"), ("combined", yuan(combined[1])),
                 ("cheaper", cheaper)]
    balance = tax - get("withheld")
    lines += [("tax", yuan(tax)), ("withheld", yuan(get("withheld"))), ("balance", yuan(balance))] + extra
    if balance < 0:
        result = ("refund", -balance)
    elif balance > 0:
        exempt = year <= 2027 and (w_income <= 120000 or balance <= 400)
        result = ("exempt" if exempt else "pay", balance)
    else:
        result = ("none", Fraction(0))
    return [f"{n}\t{v}" for n, v in lines] + [f"result\t{result[0]}\t{yuan(result[1])}"]


def settlement_answer_lines(answer):
    """A settle answer's JSON as the text form's lines."""
    lines = []
    for name, value in answer.items():
        if name == "result":
            lines.append(f"result\t{value['kind']}\t{value['amount']}")
        else:
            lines.append(f"{name}\t{'-' if value is None else value}")
    return lines


def check_settlements(taxcalc, rng, count):
    names = ["wages", "labour", "author", "royalty", "bonus", "special", "additional", "pension",
             "health_insurance", "other", "donation", "donation_full", "reduction", "withheld"]
    cases = []
    for _ in range(count):
        year = rng.randrange(2019, 2029)
        items = {}
        for name in names:
            if name == "pension" and year < 2022:
                continue
            if name == "wages" or rng.random() < 0.35:
                scale = {"wages": 400000, "withheld": 30000, "reduction": 2000, "pension": 15000,
                         "health_insurance": 3000}.get(name, 60000)
                items[name] = amount(rng, scale)
        if rng.random() < 0.3:
            # On the exemption's limits.
            items["wages"] = Fraction(120000) + rng.choice([0, CENT])
        request = {"command": "settle", "year": year, **{n: yuan(v) for n, v in items.items()}}
        cases.append((request, settlement_lines(year, items)))
    return answers_agree(taxcalc, cases, settlement_answer_lines, "settlements")


def check_lump_sums(taxcalc, rng, count):
    """Severance above its exempt limit, and early retirement spread over
    its years, by the annual table."""
    cases = []
    for _ in range(count):
        paid = date(rng.randrange(2019, 2028), rng.randrange(1, 13), 1)
        amount_ = amount(rng, rng.choice([200000, 1000000, 5000000]))
        if rng.random() < 0.5:
            limit = amount(rng, 300000)
            request = {"command": "severance", "amount": yuan(amount_), "exempt": yuan(limit)}
            taxable = max(Fraction(0), amount_ - limit)
            rate, quick = bracket(ANNUAL, taxable)
            want = max(Fraction(0), half_up(taxable * rate / 100 - quick))
        else:
            years = rng.randrange(1, 11)
            if rng.random() < 0.3:
                # A year's share on a limit.
                amount_ = (rng.choice([u for u, _, _ in ANNUAL if u]) + 60000) * years + rng.choice([0, CENT])
            request = {"command": "early-retirement", "amount": yuan(amount_), "years": years}
            share = max(Fraction(0), amount_ / years - 60000)
            rate, quick = bracket(ANNUAL, share)
            want = max(Fraction(0), half_up((share * rate / 100 - quick) * years))
        request["on"] = paid.isoformat()
        cases.append((request, yuan(want)))
    return answers_agree(taxcalc, cases, tax_of, "severance payments and early retirements")


# The business income's tables as published: upper limit, rate in percent,
# quick deduction; and the years each covers whole.
BUSINESS_1994 = [(5000, 5, 0), (10000, 10, 250), (30000, 20, 1250), (50000, 30, 4250), (None, 35, 6750)]
BUSINESS_2011 = [(15000, 5, 0), (30000, 10, 750), (60000, 20, 3750), (100000, 30, 9750), (None, 35, 14750)]
BUSINESS_2019 = [(30000, 5, 0), (90000, 10, 1500), (300000, 20, 10500), (500000, 30, 40500), (None, 35, 65500)]
# The individual business's halving: years, the part of the income it covers.
HALVING = {2021: 1000000, 2022: 1000000, **{y: 2000000 for y in range(2023, 2028)}}


def business_table(year):
    if 1994 <= year <= 2010:
        return BUSINESS_1994
    if 2012 <= year <= 2017:
        return BUSINESS_2011
    return BUSINESS_2019 if year >= 2019 else None


def business_payable(year, taxable, individual, other):
    table = business_table(year)
    def tax(amount):
        rate, quick = bracket(table, amount)
        return max(Fraction(0), half_up(amount * rate / 100 - quick))
    whole = tax(taxable)
    halving = Fraction(0)
    if individual and year in HALVING and taxable > 0:
        part = min(taxable, HALVING[year])
        halving = max(Fraction(0), half_up((tax(part) - other * part / taxable) / 2))
    return max(Fraction(0), whole - other - halving)


def income_tax(kind, amount, options):
    """A classified income's tax: the taxable amount half up to the fen,
    then 20 % (a home's rent 10 %) half up."""
    rate = 20
    if kind == "rent":
        left = max(Fraction(0), amount - options.get("taxes", 0) - min(options.get("repairs", 0), 800))
        taxable = max(Fraction(0), left - 800) if left <= 4000 else half_up(left * Fraction(80, 100))
        if options.get("housing"):
            rate = 10
    elif kind == "transfer":
        taxable = max(Fraction(0), amount - options.get("cost", 0))
    elif kind == "dividend" and "held" in options:
        held = options["held"]
        share = 1 if held <= 30 else Fraction(1, 2) if held <= 365 else 0
        taxable = half_up(amount * share)
    else:
        taxable = amount
    return half_up(taxable * rate / 100)


def check_incomes(taxcalc, rng, count):
    """Classified incomes on and next to their limits, then business
    incomes by year, through one taxcalc answer each."""
    cases = []
    start, end = date(2019, 1, 1), date(2027, 12, 31)
    for _ in range(count):
        paid = start + timedelta(days=rng.randrange((end - start).days + 1))
        kind = rng.choice(["interest", "dividend", "rent", "transfer", "incidental"])
        options = {}
        near = rng.choice([0, CENT, -CENT, 2 * CENT])
        amount_ = amount(rng, rng.choice([3000, 30000, 300000]))
        if kind == "rent":
            amount_ = amount(rng, 8000) if rng.random() < 0.5 else rng.choice([800, 4000, 4800, 5600]) + near
            if rng.random() < 0.5:
                options["taxes"] = amount(rng, 500)
            if rng.random() < 0.5:
                options["repairs"] = amount(rng, 1600)
            if rng.random() < 0.3:
                options["housing"] = True
        elif kind == "transfer" and rng.random() < 0.8:
            options["cost"] = amount(rng, 2 * amount_)
        elif kind == "dividend" and rng.random() < 0.7:
            options["held"] = rng.choice([0, 29, 30, 31, 200, 364, 365, 366, rng.randrange(0, 2000)])
        amount_ = max(Fraction(0), amount_)
        request = {"command": "income", "kind": kind, "amount": yuan(amount_), "on": paid.isoformat()}
        for name, value in options.items():
            if name == "held":
                request.update(listed=True, held=value)
            elif name == "housing":
                request["housing"] = True
            else:
                request[name] = yuan(value)
        cases.append((request, yuan(income_tax(kind, amount_, options))))
    if not answers_agree(taxcalc, cases, tax_of, "classified incomes"):
        return False
    cases = []
    limits = [30000, 90000, 300000, 500000, 1000000, 2000000, 5000, 10000, 15000, 60000, 100000]
    for _ in range(count):
        year = rng.choice([y for y in range(1994, 2029) if y not in (2011, 2018)])
        if rng.random() < 0.5:
            taxable = rng.choice(limits) + rng.choice([0, CENT, -CENT])
        else:
            taxable = amount(rng, rng.choice([50000, 400000, 3000000]))
        individual = rng.random() < 0.6
        other = amount(rng, 10000) if rng.random() < 0.3 else Fraction(0)
        request = {"command": "business", "taxable": yuan(taxable), "year": year, "individual_business": individual,
                   "other_reduction": yuan(other)}
        cases.append((request, yuan(business_payable(year, taxable, individual, other))))
    return answers_agree(taxcalc, cases, lambda answer: answer.get("payable"), "business incomes")


def check_take_home(taxcalc, rng, count):
    """Years from the take-home pay wanted each month: every month's salary
    leaves at least that pay, and a fen less (the months before as found)
    leaves less."""
    def take_homes(months):
        return [Fraction(line.split("\t")[3]) for line in year_lines("", months)[:-1]]

    for _ in range(count):
        wanted = random_year(rng)
        text = "\n".join(f"{y}-{m:02d} {yuan(net)} {yuan(sp)} {yuan(ad)} {yuan(ot)}"
                         for y, m, net, sp, ad, ot in wanted) + "\n"
        result = subprocess.run([taxcalc, "year", "--gross"], input=text, capture_output=True, text=True,
                                check=False)
        lines = result.stdout.splitlines()
        if result.returncode != 0 or len(lines) != len(wanted) + 1:
            print(f"yearref: year --gross failed on\n{text}{result.stdout}{result.stderr}", file=sys.stderr)
            return False
        salaries = [Fraction(line.split("\t")[1]) for line in lines[:-1]]
        found = [(y, m, g, sp, ad, ot) for (y, m, _, sp, ad, ot), g in zip(wanted, salaries)]
        # The answer is the year's for the salaries found, salary first.
        expected = [line.split("\t", 2) for line in year_lines("", found)]
        expected = ["\t".join([e[1], yuan(g), e[2]]) for e, g in zip(expected, salaries + [sum(salaries)])]
        problem = lines != expected
        for i, ((_, _, net, _, _, _), pay) in enumerate(zip(wanted, take_homes(found))):
            if pay < net:
                problem = True
            if salaries[i] > 0:
                less = found[:i] + [(found[i][0], found[i][1], salaries[i] - CENT) + found[i][3:]]
                if take_homes(less)[i] >= net:
                    problem = True
        if problem:
            print(f"yearref: year --gross on\n{text}gave\n{result.stdout}expected\n" + "\n".join(expected),
                  file=sys.stderr)
            return False
    print(f"yearref: {count} years from the take-home pay agree")
    return True


def check_take_home_with_contributions(taxcalc, rng, count):
    """Years from the take-home pay wanted with the social insurance and
    housing fund following the salary found (each item of the salary, held
    within the limits, half up): the same checks, through taxcalc answer."""
    def contributions(salary, rates, lower, upper):
        base = max(salary, lower) if lower is not None else salary
        base = min(base, upper) if upper is not None else base
        return sum(half_up(base * rate / 100) for rate in rates)

    cases = []
    for _ in range(count):
        wanted = random_year(rng)
        rates = [Fraction(8), Fraction(2), rng.choice([Fraction(0), Fraction(1, 2)]), Fraction(rng.choice([0, 5, 7, 11, 12]))]
        lower = rng.choice([None, Fraction(4000)])
        upper = rng.choice([None, Fraction(30000), Fraction(rng.randrange(8000, 40000))])
        request = {"command": "year", "gross": True,
                   "months": [{"month": f"{y}-{m:02d}", "salary": yuan(net), "special": yuan(sp), "additional": yuan(ad),
                               "other": yuan(ot)} for y, m, net, sp, ad, ot in wanted],
                   "contribution_rates": [yuan(r) for r in rates]}
        if lower is not None:
            request["contribution_lower"] = yuan(lower)
        if upper is not None:
            request["contribution_upper"] = yuan(upper)
        cases.append((request, (wanted, rates, lower, upper)))
    # Every take-home pay of a stretch, by rates whose items' rounding can
    # make a fen more salary leave less: the smallest salary lies below
    # where a plain halving ends now and then.
    rates = [Fraction(8), Fraction(2), Fraction(1, 2), Fraction(11)]
    for fen in range(776000, 776000 + 5 * count):
        net = Fraction(fen, 100)
        request = {"command": "year", "gross": True, "months": [{"month": "2025-01", "salary": yuan(net)}],
                   "contribution_rates": [yuan(r) for r in rates]}
        cases.append((request, ([(2025, 1, net, Fraction(0), Fraction(0), Fraction(0))], rates, None, None)))
    lines = "".join(json.dumps(request) + "\n" for request, _ in cases)
    result = subprocess.run([taxcalc, "answer"], input=lines, capture_output=True, text=True, check=False)
    answers = [json.loads(line) for line in result.stdout.splitlines()]
    if len(answers) != len(cases):
        print(f"yearref: taxcalc answer gave {len(answers)} answers for {len(cases)}: {result.stderr}", file=sys.stderr)
        return False
    for (request, (wanted, rates, lower, upper)), answer in zip(cases, answers):
        months = answer.get("months", [])
        salaries = [Fraction(m["salary"]) for m in months]
        found = [(y, m, g, sp + contributions(g, rates, lower, upper), ad, ot)
                 for (y, m, _, sp, ad, ot), g in zip(wanted, salaries)]
        problem = len(months) != len(wanted)
        pays = [Fraction(line.split("\t")[3]) for line in year_lines("", found)[:-1]]
        for i, (month, pay) in enumerate(zip(months, pays)):
            net = wanted[i][2]
            problem = problem or pay != Fraction(month["take_home"]) or pay < net
            # A fen less leaves less; for the stretch of single months, no
            # salary up to 64 fen less either.
            for fen in range(1, 65 if len(wanted) == 1 else 2):
                less = salaries[i] - fen * CENT
                if less < 0:
                    break
                earlier = found[:i] + [(found[i][0], found[i][1], less,
                                        wanted[i][3] + contributions(less, rates, lower, upper)) + found[i][4:]]
                problem = problem or Fraction(year_lines("", earlier)[i].split("\t")[3]) >= net
        if problem:
            print(f"yearref: {json.dumps(request)}\ngave {answer}", file=sys.stderr)
            return False
    print(f"yearref: {count} years from the take-home pay with contributions following the salary agree")
    return True


# A header's names for each column, in Chinese and in English.
NAMES = {
    "key": (["工号", "员工编号"], ["Employee ID", "id"]),
    "month": (["所属期", "月份", "税款所属期"], ["Month", "period"]),
    "salary": (["本期收入", "工资", "应发工资"], ["Salary", "wages"]),
    "special": (["社保公积金", "专项扣除"], ["Social insurance", "special"]),
    "additional": (["专项附加扣除"], ["Additional"]),
    "other": (["其他扣除"], ["Other"]),
}
SPECIAL_PARTS = ["基本养老保险费", "基本医疗保险费", "失业保险费", "住房公积金"]
ADDITIONAL_ITEMS = ["子女教育", "继续教育", "住房贷款利息", "住房租金", "赡养老人", "3岁以下婴幼儿照护"]
PASSED_OVER = ["部门", "备注", "Notes"]


def split_amount(rng, figure, parts):
    """figure in parts of whole fen that sum to it exactly."""
    fen = int(figure * 100)
    cuts = sorted(rng.randrange(0, fen + 1) for _ in range(parts - 1))
    bounds = [0] + cuts + [fen]
    return [Fraction(b - a, 100) for a, b in zip(bounds, bounds[1:])]


def payroll_layout(rng):
    """The columns of one export: (kind, name) in the file's order, kind
    being a field, a part of one ("special:2"), or "pass" for a column
    passed over."""
    chinese = rng.random() < 0.6
    columns = [("key", rng.choice(NAMES["key"][0 if chinese else 1])),
               ("month", rng.choice(NAMES["month"][0 if chinese else 1])),
               ("salary", rng.choice(NAMES["salary"][0 if chinese else 1]))]
    if chinese and rng.random() < 0.5:
        columns += [(f"special:{i}", name) for i, name in enumerate(SPECIAL_PARTS)]
    else:
        columns.append(("special", rng.choice(NAMES["special"][0 if chinese else 1])))
    if chinese and rng.random() < 0.5:
        items = rng.sample(ADDITIONAL_ITEMS, 2)
        columns += [(f"additional:{i}", name) for i, name in enumerate(items)]
    else:
        columns.append(("additional", rng.choice(NAMES["additional"][0 if chinese else 1])))
    if rng.random() < 0.5:
        columns.append(("other", rng.choice(NAMES["other"][0 if chinese else 1])))
    for name in rng.sample(PASSED_OVER, rng.randrange(0, 3)):
        columns.append(("pass", name))
    rng.shuffle(columns)
    return columns


def payroll_cells(rng, columns, key, entry):
    """One month's values by the layout: {index: Fraction | str | ("month", y, m)}."""
    year, month, salary, special, additional, other = entry
    parts = {"special": split_amount(rng, special, 4),
             "additional": split_amount(rng, additional, 2)}
    values = []
    for kind, _ in columns:
        field, _, part = kind.partition(":")
        if field == "key":
            values.append(key)
        elif field == "month":
            values.append(("month", year, month))
        elif field == "pass":
            values.append(rng.choice(["", "财务", "加班, 补贴", "n/a"]))
        elif part:
            values.append(parts[field][int(part)])
        else:
            values.append({"salary": salary, "special": special, "additional": additional,
                           "other": other}[field])
    return values


def month_text(rng, year, month):
    return rng.choice([f"{year}-{month:02d}", f"{year}/{month}", f"{year}年{month}月", f"{year}-{month:02d}-01",
                       f"{year}.{month:02d}"])


def csv_cell(text):
    return '"' + text.replace('"', '""') + '"' if any(c in text for c in ',"\n') else text


def text_file(rng, columns, rows, tabs):
    """Rows as a spreadsheet's CSV or tab-separated text, with a mark."""
    lines = [("\t" if tabs else ",").join(csv_cell(name) for _, name in columns)]
    for values in rows:
        cells = []
        for (kind, _), value in zip(columns, values):
            if isinstance(value, tuple):
                cells.append(month_text(rng, value[1], value[2]))
            elif isinstance(value, Fraction):
                if value == 0 and kind != "salary" and rng.random() < 0.3:
                    cells.append("")  # an empty cell of a spreadsheet
                else:
                    whole, _, decimals = yuan(value).partition(".")
                    grouped = f"{int(whole):,}.{decimals}" if rng.random() < 0.3 else yuan(value)
                    cells.append(grouped if tabs else csv_cell(grouped))
            else:
                cells.append(value if tabs else csv_cell(value))
        lines.append(("\t" if tabs else ",").join(cells))
        if rng.random() < 0.02:
            lines.append(("\t" if tabs else ",") * (len(columns) - 1))  # an empty row
    return ("\ufeff" + "\r\n".join(lines) + "\r\n").encode()


def serial_day(year, month):
    return (date(year, month, 1) - date(1899, 12, 30)).days


def xlsx_file(rows_with_header):
    """A workbook as a spreadsheet program writes one, in its least form:
    inline strings, numbers in their shortest decimal text, months as
    days counted from 1899-12-30."""
    def cell(ref, value):
        if isinstance(value, tuple):
            return f'<c r="{ref}"><v>{serial_day(value[1], value[2])}</v></c>'
        if isinstance(value, Fraction):
            return f'<c r="{ref}"><v>{float(value)!r}</v></c>'
        if value == "":
            return ""
        return f'<c r="{ref}" t="inlineStr"><is><t>{escape(value)}</t></is></c>'

    def column(i):
        name = ""
        i += 1
        while i:
            i, r = divmod(i - 1, 26)
            name = chr(65 + r) + name
        return name
    sheet_rows = []
    for r, values in enumerate(rows_with_header, start=1):
        cells = "".join(cell(f"{column(c)}{r}", v) for c, v in enumerate(values))
        sheet_rows.append(f'<row r="{r}">{cells}</row>')
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types"/>')
        z.writestr("xl/workbook.xml", '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/'
                   'spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
                   'relationships"><sheets><sheet name="工资" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.'
                   'openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/s1.xml"/>'
                   '</Relationships>')
        z.writestr("xl/worksheets/s1.xml", '<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.'
                   'org/spreadsheetml/2006/main"><sheetData>' + "".join(sheet_rows) + '</sheetData></worksheet>')
    return out.getvalue()


def ods_file(rows_with_header):
    """An OpenDocument spreadsheet in its least form: dates as dates, and
    runs of equal cells written once, repeated."""
    def cell(value):
        if isinstance(value, tuple):
            return (f'<table:table-cell office:value-type="date" office:date-value="{value[1]}-{value[2]:02d}-01">'
                    '<text:p>x</text:p></table:table-cell>')
        if isinstance(value, Fraction):
            return (f'<table:table-cell office:value-type="float" office:value="{float(value)!r}">'
                    f'<text:p>{yuan(value)}</text:p></table:table-cell>')
        if value == "":
            return '<table:table-cell/>'
        return f'<table:table-cell office:value-type="string"><text:p>{escape(value)}</text:p></table:table-cell>'
    rows = []
    for values in rows_with_header:
        cells = [cell(v) for v in values]
        merged = []
        for c in cells:
            if merged and merged[-1][0] == c:
                merged[-1][1] += 1
            else:
                merged.append([c, 1])
        rows.append("<table:table-row>" + "".join(
            c if n == 1 else c.replace("<table:table-cell", f'<table:table-cell table:number-columns-repeated="{n}"', 1)
            for c, n in merged) + "</table:table-row>")
    rows.append('<table:table-row table:number-rows-repeated="1048000"><table:table-cell '
                'table:number-columns-repeated="1024"/></table:table-row>')
    content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content '
               'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>'
               '<table:table table:name="工资">' + "".join(rows) + '</table:table></office:spreadsheet>'
               '</office:body></office:document-content>')
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet", compress_type=zipfile.ZIP_STORED)
        z.writestr("content.xml", content)
    return out.getvalue()


def check_payroll_files(taxcalc, rng, count, workbooks=True):
    """Payrolls as exports: every figure as the model has it, whatever the
    form, the header's order, or the order the month's files are named in."""
    agreed = 0
    with tempfile.TemporaryDirectory() as work:
        for n in range(count):
            columns = payroll_layout(rng)
            has_other = any(kind == "other" for kind, _ in columns)
            employees = []
            year = rng.randrange(2019, 2028)
            for i in range(rng.randrange(1, 30)):
                # Without a column for it, no other deduction.
                months = [(year,) + entry[1:5] + (entry[5] if has_other else Fraction(0),)
                          for entry in random_year(rng)]
                employees.append((f"{'#' if i % 7 == 3 else ''}员工{n}-{i}", months))
            # By month, the employees in a random order each month, as
            # a payroll exported month by month lists them.
            by_month = {}
            for key, months in employees:
                for entry in months:
                    by_month.setdefault(entry[1], []).append((key, entry))
            for m in by_month:
                rng.shuffle(by_month[m])
            lines, first_seen = [], []
            per_key = {key: iter(year_lines(key, months)) for key, months in employees}
            totals = {key: year_lines(key, months)[-1] for key, months in employees}
            for m in sorted(by_month):
                for key, _ in by_month[m]:
                    lines.append(next(per_key[key]))
                    if key not in first_seen:
                        first_seen.append(key)
            expected = "\n".join(lines + [totals[key] for key in first_seen]) + "\n"
            rows = {m: [payroll_cells(rng, columns, key, entry) for key, entry in by_month[m]] for m in by_month}
            header = [name for _, name in columns]
            kind = rng.choice(["csv", "tabs", "months"] + (["xlsx", "ods"] if workbooks else []))
            paths = []
            if kind in ("csv", "tabs"):
                paths.append(os.path.join(work, f"p{n}.txt"))
                all_rows = [r for m in sorted(rows) for r in rows[m]]
                with open(paths[0], "wb") as f:
                    f.write(text_file(rng, columns, all_rows, kind == "tabs"))
            elif kind == "months":
                for m in rng.sample(sorted(rows), len(rows)):
                    paths.append(os.path.join(work, f"p{n}-{m}.csv"))
                    with open(paths[-1], "wb") as f:
                        f.write(text_file(rng, columns, rows[m], False))
            else:
                paths.append(os.path.join(work, f"p{n}.{kind}"))
                all_rows = [header] + [r for m in sorted(rows) for r in rows[m]]
                with open(paths[0], "wb") as f:
                    f.write(xlsx_file(all_rows) if kind == "xlsx" else ods_file(all_rows))
            result = subprocess.run([taxcalc, "year", "--employees"] + paths, capture_output=True, check=False)
            got = result.stdout.decode("utf-8", "replace")
            if got != expected or result.returncode != 0:
                print(f"yearref: payroll {n} as {kind} ({header}): exit {result.returncode}", file=sys.stderr)
                for want, have in zip(expected.splitlines(), got.splitlines()):
                    if want != have:
                        print(f"  expected {want}\n  got      {have}", file=sys.stderr)
                        break
                print(result.stderr.decode("utf-8", "replace")[-500:], file=sys.stderr)
                return False
            agreed += 1
    print(f"yearref: {agreed} payrolls as spreadsheets export them agree")
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", metavar="TAXCALC", required=True)
    parser.add_argument("--employees", type=int, default=2000)
    parser.add_argument("--bonuses", type=int, default=200)
    parser.add_argument("--choices", type=int, default=100)
    parser.add_argument("--months", type=int, default=5000)
    parser.add_argument("--payments", type=int, default=200)
    parser.add_argument("--settlements", type=int, default=200)
    parser.add_argument("--take-home", type=int, default=200)
    parser.add_argument("--incomes", type=int, default=300)
    parser.add_argument("--payroll-files", type=int, default=0)
    parser.add_argument("--without-workbooks", action="store_true", help="a taxcalc that reads no .xlsx or .ods")
    parser.add_argument("--sequence", type=int, default=20261216, help="which random sequence to draw")
    args = parser.parse_args()
    rng = random.Random(args.sequence)
    ok = check_years(args.check, rng, args.employees)
    ok = ok and check_bonuses(args.check, rng, args.bonuses)
    ok = ok and check_choices(args.check, rng, args.choices)
    ok = ok and check_months(args.check, rng, args.months)
    ok = ok and check_payments(args.check, rng, args.payments)
    ok = ok and check_settlements(args.check, rng, args.settlements)
    ok = ok and check_lump_sums(args.check, rng, args.settlements)
    ok = ok and check_take_home(args.check, rng, args.take_home)
    ok = ok and check_take_home_with_contributions(args.check, rng, args.take_home)
    ok = ok and check_incomes(args.check, rng, args.incomes)
    ok = ok and check_payroll_files(args.check, rng, args.payroll_files, not args.without_workbooks)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
