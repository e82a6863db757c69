"""The taxlaw package as a Python program uses it, installed: the documented
examples, its errors, its answers against taxcalc answer's for random
requests, its helpers against its answer, and the example script."""
import concurrent.futures
import datetime
import doctest
import json
import os
import random
import re
import subprocess
import sys
from decimal import Decimal

import pytest
import taxlaw

TAXCALC = os.environ["TAXCALC"]
EXAMPLES = os.environ["EXAMPLES"]


def test_the_documented_examples():
    failures, tried = doctest.testmod(taxlaw)
    assert tried >= 2 and failures == 0


def test_amounts_come_out_as_decimal_days_as_dates():
    got = taxlaw.pay("labour", "30000.00", on=datetime.date(2026, 3, 1))
    assert got["tax"] == Decimal("5200.00") and isinstance(got["tax"], Decimal)
    assert got["date"] == datetime.date(2026, 3, 1)
    assert got["bracket"] == 2 and got["resident"] is True
    assert list(got)[:3] == ["date", "kind", "resident"]  # in the answer's order


@pytest.mark.parametrize("amount", [Decimal("8000"), Decimal("8E+3"), 8000, "8000.00"])
def test_every_form_of_an_amount_is_the_same_amount(amount):
    assert taxlaw.month(amount, "2024-03-01")["tax"] == Decimal("90.00")


@pytest.mark.parametrize("request_, error_class, field, line", [
    ({"command": "pay", "kind": "labour", "amount": 30000.5}, "EAmount", "amount", None),
    ({"command": "pay", "kind": "labour", "amount": Decimal("1.234")}, "EAmount", "amount", None),
    ({"command": "pay", "kind": "wages", "amount": 1}, "ERequest", "kind", None),
    ({"command": "bonus", "amount": 1, "on": "2030-01-01"}, "ENoRule", "on", None),
    ({"command": "year", "months": [{"month": "2024-01", "salary": 1}, {"month": "2024-03", "salary": 1}]},
     "EInputLine", "months", 2),
    ({"command": "nothing"}, "ERequest", "command", None),
])
def test_a_refusal_raises_law_error_with_its_class_and_field(request_, error_class, field, line):
    with pytest.raises(taxlaw.LawError) as raised:
        taxlaw.answer(request_)
    assert (raised.value.error_class, raised.value.field, raised.value.line) == (error_class, field, line)
    assert str(raised.value) == raised.value.message


def test_errors_in_chinese_when_asked():
    with pytest.raises(taxlaw.LawError, match="小数超过两位"):
        taxlaw.answer({"command": "pay", "kind": "labour", "amount": "1.234", "language": "zh"})


def test_what_a_request_cannot_hold_is_a_type_error():
    with pytest.raises(TypeError):
        taxlaw.answer({"command": "pay", "kind": "labour", "amount": object()})
    with pytest.raises(TypeError):
        taxlaw.answer(["pay"])


AMOUNT = re.compile(r"-?\d+\.\d\d")
WHOLE = re.compile(r"-?\d+")
DAY = re.compile(r"\d{4}-\d\d-\d\d")


def as_python(value):
    """taxcalc's JSON as the package gives it."""
    if isinstance(value, dict):
        return {key: as_python(item) for key, item in value.items()}
    if isinstance(value, list):
        return [as_python(item) for item in value]
    if isinstance(value, str):
        if AMOUNT.fullmatch(value):
            return Decimal(value)
        if WHOLE.fullmatch(value):
            return int(value)
        if DAY.fullmatch(value):
            return datetime.date.fromisoformat(value)
    return value


def random_requests(rng, count):
    def yuan(most):
        return Decimal(rng.randint(0, most * 100)) / 100
    for _ in range(count):
        kind = rng.choice(["pay", "month", "bonus", "settle", "year", "income", "business"])
        if kind == "pay":
            yield {"command": "pay", "kind": rng.choice(["labour", "author", "royalty"]), "amount": yuan(100000),
                   "on": datetime.date(rng.randint(2019, 2027), rng.randint(1, 12), rng.randint(1, 28))}
        elif kind == "month":
            yield {"command": "month", "salary": rng.randint(0, 100000), "on": f"{rng.randint(1995, 2027)}-06-01"}
        elif kind == "bonus":
            yield {"command": "bonus", "amount": yuan(500000), "on": f"{rng.randint(2005, 2027)}-01-15"}
        elif kind == "income":
            yield {"command": "income", "kind": "rent", "amount": yuan(8000), "repairs": yuan(1000),
                   "housing": rng.random() < 0.5, "on": datetime.date(rng.randint(2019, 2027), 6, 1)}
        elif kind == "business":
            yield {"command": "business", "taxable": yuan(3000000), "year": rng.randint(2016, 2027),
                   "individual_business": True}
        elif kind == "settle":
            yield {"command": "settle", "year": rng.randint(2019, 2026), "wages": yuan(500000),
                   "labour": str(yuan(50000)), "withheld": yuan(20000)}
        else:
            first = rng.randint(1, 12)
            yield {"command": "year", "bonus": yuan(100000), "months": [
                {"month": f"2025-{m:02d}", "salary": yuan(60000), "special": yuan(3000)} for m in range(first, 13)]}


def encoded(value):
    if isinstance(value, Decimal):
        return format(value, "f")
    if isinstance(value, datetime.date):
        return value.isoformat()
    raise TypeError(value)


def test_answers_equal_taxcalc_answer_for_random_requests():
    requests = list(random_requests(random.Random(18), 300))
    lines = "".join(json.dumps(r, default=encoded) + "\n" for r in requests)
    run = subprocess.run([TAXCALC, "answer"], input=lines.encode(), capture_output=True, check=False)
    theirs = [json.loads(line) for line in run.stdout.decode().splitlines()]
    assert len(theirs) == len(requests)
    for request, their in zip(requests, theirs):
        if "error" in their:
            with pytest.raises(taxlaw.LawError) as raised:
                taxlaw.answer(request)
            assert raised.value.error_class == their["error"]["class"]
        else:
            assert taxlaw.answer(request) == as_python(their), request


def test_the_helpers_ask_what_answer_asks():
    assert taxlaw.month(net="7910", on="2024-03-01") == taxlaw.answer(
        {"command": "month", "net": "7910", "on": "2024-03-01"})
    months = [{"month": "2024-01", "salary": 30000}, {"month": "2024-02", "salary": 30000}]
    assert taxlaw.year(months, settle=True, labour=["3000", "3000"]) == taxlaw.answer(
        {"command": "year", "months": months, "settle": True, "labour": ["3000", "3000"]})
    assert taxlaw.settle(2024, wages=66000, bonus=36000, donation=5000, withheld=1180)["result"] == {
        "kind": "refund", "amount": Decimal("70.00")}
    assert taxlaw.pay("author", 4078, on="2024-05-01", non_resident=True) == taxlaw.answer(
        {"command": "pay", "kind": "author", "amount": 4078, "on": "2024-05-01", "non_resident": True})
    assert taxlaw.pay("labour", 3000, on="2024-06-01", earlier=3000)["tax"] == Decimal("520.00")
    assert taxlaw.income("dividend", Decimal("10000"), "2025-05-01", held=200)["tax"] == Decimal("1000.00")
    assert taxlaw.business(2500000, 2024, individual_business=True)["payable"] == Decimal("492250.00")


def test_threads_get_the_same_answers():
    expected = taxlaw.month("23456.78", "2026-05-01")
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        got = list(pool.map(lambda _: taxlaw.month("23456.78", "2026-05-01"), range(400)))
    assert all(one == expected for one in got)


def test_the_payroll_example(tmp_path):
    payroll = tmp_path / "payroll.csv"
    payroll.write_text("employee,month,salary,special,additional\n"
                       + "".join(f"E1,2025-{m:02d},30000.00,3150.00,2000\n" for m in range(1, 13))
                       + "".join(f"E2,2025-{m:02d},12000.50,1260.05,\n" for m in range(3, 13)), encoding="utf-8")
    run = subprocess.run([sys.executable, os.path.join(EXAMPLES, "payroll_summary.py"), str(payroll)],
                         capture_output=True, check=True, text=True)
    lines = run.stdout.splitlines()
    assert lines[0] == "employee,withheld,take_home"
    for line in lines[1:]:
        employee, withheld, take_home = line.split(",")
        rows = [r for r in payroll.read_text().splitlines()[1:] if r.startswith(employee + ",")]
        year = subprocess.run([TAXCALC, "year"], input="\n".join(r.split(",", 1)[1] for r in rows) + "\n",
                              capture_output=True, check=True, text=True).stdout.splitlines()[-1].split("\t")
        assert (withheld, take_home) == (year[1], year[2])
    assert len(lines) == 3
