#!/usr/bin/env python3
"""taxcalc answer against the commands themselves: random requests of every
command, sent through one taxcalc answer process, answer byte for byte what
'taxcalc COMMAND ... --json' prints for the same inputs; refusals of the law
are refusals in both, with the same class; every request and answer holds to
the installed JSON Schemas.

    answer_test.py TAXCALC SCHEMA-DIR [CASES-PER-COMMAND]
"""
import json
import os
import random
import subprocess
import sys

import jsonschema

TAXCALC, SCHEMAS = sys.argv[1], sys.argv[2]
CASES = int(sys.argv[3]) if len(sys.argv) > 3 else 40
# The random draw: DRAW=N tries another.
rng = random.Random(int(os.environ.get("DRAW", "20261218")))


def yuan(low, high):
    fen = rng.randint(low * 100, high * 100)
    return f"{fen // 100}.{fen % 100:02d}"


def day(first=2017, last=2028):
    return f"{rng.randint(first, last)}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}"


def pay():
    request = {"command": "pay", "kind": rng.choice(["labour", "author", "royalty"]),
               "amount": yuan(0, 200000), "on": day()}
    args = ["pay", request["kind"], request["amount"], "--on", request["on"]]
    if rng.random() < 0.3:
        request["non_resident"] = True
        args.append("--non-resident")
    if rng.random() < 0.3:
        request["earlier"] = yuan(0, 20000)
        args += ["--earlier", request["earlier"]]
    return request, args, None


def month():
    request = {"command": "month", "on": day(1990, 2027)}
    args = ["--on", request["on"]]
    if rng.random() < 0.3:
        request["net"] = yuan(0, 60000)
        args += ["--gross", request["net"]]
    else:
        request["salary"] = yuan(0, 120000)
        args.append(request["salary"])
    if rng.random() < 0.3:
        request["base"] = yuan(0, 6000)
        args.append(request["base"])
    if rng.random() < 0.2:
        request["non_resident"] = True
        args.append("--non-resident")
    return request, args, None


def bonus():
    request = {"command": "bonus", "amount": yuan(0, 1200000), "on": day(2004, 2029)}
    args = ["bonus", request["amount"], "--on", request["on"]]
    if rng.random() < 0.3:
        request["salary"] = yuan(0, 8000)
        args += ["--salary", request["salary"]]
    return request, args, None


def lump_sum():
    kind = rng.choice(["severance", "early-retirement", "equity"])
    request = {"command": kind, "amount": yuan(0, 2000000), "on": day()}
    args = [kind, request["amount"], "--on", request["on"]]
    if kind == "severance":
        request["exempt"] = yuan(0, 400000)
        args += ["--exempt", request["exempt"]]
    if kind == "early-retirement":
        request["years"] = rng.randint(1, 10)
        args += ["--years", str(request["years"])]
    return request, args, None


SETTLE_ITEMS = ["wages", "labour", "author", "royalty", "bonus", "special", "additional", "pension",
                "health_insurance", "other", "donation", "donation_full", "reduction", "withheld"]


def settle():
    request = {"command": "settle", "year": rng.randint(2018, 2027)}
    for item in rng.sample(SETTLE_ITEMS, rng.randint(1, 6)):
        request[item] = yuan(0, 300000 if item in ("wages", "bonus", "labour") else 30000)
    args = ["settle", "--json"]
    if rng.random() < 0.3:
        request["explain"] = True
        args.append("--explain")
    text = f"year {request['year']}\n" + "".join(
        f"{item} {request[item]}\n" for item in SETTLE_ITEMS if item in request)
    return request, args, text


def year():
    year_ = rng.randint(2019, 2026)
    first = rng.randint(1, 12)
    months = []
    lines = []
    for m in range(first, rng.randint(first, 12) + 1):
        item = {"month": f"{year_}-{m:02d}", "salary": yuan(0, 80000)}
        special, additional = yuan(0, 5000), yuan(0, 4000)
        if rng.random() < 0.7:
            item["special"], item["additional"] = special, additional
        months.append(item)
        lines.append(",".join([item["month"], item["salary"], item.get("special", "0"),
                               item.get("additional", "0")]))
    request = {"command": "year", "months": months}
    args = ["year", "--json"]
    choice = rng.random()
    if choice < 0.2:
        request["from_january"] = True
        args.append("--from-january")
    elif choice < 0.3:
        request["gross"] = True
        args.append("--gross")
    elif choice < 0.4:
        request["low_earner"] = True
        args.append("--low-earner")
    choice = rng.random()
    if choice < 0.3:
        request["bonus"] = yuan(0, 200000)
        args += ["--bonus", request["bonus"]]
    elif choice < 0.5:
        request["settle"] = True
        args.append("--settle")
        request["labour"] = [yuan(0, 30000) for _ in range(rng.randint(0, 3))]
        for amount in request["labour"]:
            args += ["--labour", amount]
    return request, args, "\n".join(lines) + "\n"


def schedules():
    return {"command": "schedules"}, ["schedules"], None


def as_answer(command, output):
    """A command's --json output as the engine's one answer: a year's lines
    gathered into one object."""
    if command != "year":
        return output.rstrip("\n")
    lines = output.splitlines()
    months = [line for line in lines if line.startswith('{"month":"') and not line.startswith('{"month":"total"')]
    total = [line for line in lines if line.startswith('{"month":"total"')]
    rest = [line[1:-1] for line in lines if line.startswith('{"bonus"') or line.startswith('{"settlement"')]
    return '{"months":[' + ",".join(months) + '],"total":' + total[0] + "".join("," + r for r in rest) + "}"


def main():
    with open(os.path.join(SCHEMAS, "requests.schema.json"), encoding="utf-8") as f:
        request_schema = jsonschema.Draft202012Validator(json.load(f))
    with open(os.path.join(SCHEMAS, "answers.schema.json"), encoding="utf-8") as f:
        answer_schema = jsonschema.Draft202012Validator(json.load(f))
    cases = [make() for make in (pay, month, bonus, lump_sum, settle, year) for _ in range(CASES)]
    cases += [schedules() for _ in range(2)]
    rng.shuffle(cases)
    for request, _, _ in cases:
        request_schema.validate(request)
    lines = "".join(json.dumps(request, separators=(",", ":")) + "\n" for request, _, _ in cases)
    engine = subprocess.run([TAXCALC, "answer"], input=lines.encode(), capture_output=True, check=False)
    answers = engine.stdout.decode().splitlines()
    assert len(answers) == len(cases), (len(answers), len(cases), engine.stderr)
    failures = 0
    refused = 0
    for (request, args, stdin), answer in zip(cases, answers):
        if "--json" not in args:
            args = args + ["--json"]
        run = subprocess.run([TAXCALC] + args, input=(stdin or "").encode(), capture_output=True, check=False)
        mine = json.loads(answer)
        answer_schema.validate(mine)
        if "error" in mine:
            refused += 1
            # Refused by the law in both, for the same reason.
            theirs = json.loads(run.stdout.decode() or "{}").get("error", {})
            if run.returncode == 0 or theirs.get("class") != mine["error"]["class"]:
                failures += 1
                print("refused differently:", args, answer, run.stdout.decode(), run.returncode)
            continue
        expected = as_answer(request["command"], run.stdout.decode())
        if run.returncode != 0 or expected != answer:
            failures += 1
            print("different:", args, "\n  answer: ", answer, "\n  command:", expected, run.returncode)
    # Most cases are answered; the refusals (dates without a rule) are few.
    assert refused < len(cases) // 3, refused
    assert engine.returncode == (1 if refused else 0), engine.returncode
    if failures:
        sys.exit(f"{failures} of {len(cases)} requests differ")
    print(f"{len(cases)} requests, {refused} refused, every one as the commands answer")


main()
