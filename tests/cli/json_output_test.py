#!/usr/bin/env python3
"""taxcalc's JSON output, read by a real JSON parser.

Usage: json_output_test.py PATH/TO/taxcalc

Every line that --json prints must parse on its own, carry every figure as
a string, and say exactly what the text output says; bytes from the input
that JSON cannot hold as they are (control bytes, invalid UTF-8) must come
back escaped or replaced, never break the line.
"""
import json
import subprocess
import sys

TAXCALC = sys.argv[1]
ENV = {"LC_ALL": "C"}
FIGURES = ["salary", "base", "taxable_amount", "bracket", "lower_limit", "upper_limit", "rate_percent",
           "base_amount", "tax", "after_tax_pay", "marginal_rate_percent", "effective_rate_percent"]
failures = 0


def check(name, condition, detail=""):
    global failures
    if condition:
        print("ok   " + name)
    else:
        failures += 1
        print("FAIL %s %s" % (name, detail))


def run(args, data=b""):
    return subprocess.run([TAXCALC] + args, input=data, capture_output=True, env=ENV)


def lines_of(output):
    text = output.decode("utf-8")  # JSON output is always valid UTF-8
    check("output ends with a newline", text.endswith("\n"), repr(text[-20:]))
    return [json.loads(line) for line in text.splitlines()]


# One case: the object, and its tax agrees with the plain answer.
r = run(["--json", "101000.01"])
[obj] = lines_of(r.stdout)
check("single: every figure, in order", list(obj) == FIGURES, list(obj))
check("single: figures are strings or null", all(v is None or isinstance(v, str) for v in obj.values()))
check("single: tax is the plain answer", obj["tax"] == run(["101000.01"]).stdout.decode().strip())
check("single: bracket 9 has no upper limit", obj["bracket"] == "9" and obj["upper_limit"] is None)
check("single: the effective rate", obj["effective_rate_percent"] == "29.3316847196352", obj)
[zero] = lines_of(run(["--json", "0"]).stdout)
check("no salary: no effective rate", zero["effective_rate_percent"] is None and zero["lower_limit"] is None)

# Gross from net with --json: the object of the salary found.
[gross] = lines_of(run(["--gross", "--json", "4525"]).stdout)
check("gross: the salary found", gross["salary"] == "5000" and gross["after_tax_pay"] == "4525", gross)

# Batch: one object a line, errors as objects, and awkward bytes from the input.
cases = [b"5000", b"abc\t1000", b"3000\t1\t2", b"\x1b[31m\x00\x7f", b"\xff\xfe\xc3", b"a\\b\"c",
         "\u8bf7\u8f93\u5165".encode(), b"1e309", b"1500.5\r"]
r = run(["--batch", "--json"], b"\n".join(cases) + b"\n")
objects = lines_of(r.stdout)
check("batch: one object per input line", len(objects) == len(cases), len(objects))
check("batch: exit 1 as some lines are rejected", r.returncode == 1, r.returncode)
check("batch: an accepted line", objects[0]["tax"] == "475" and objects[-1]["tax"] == "25.05")
errors = [o["error"] for o in objects if "error" in o]
check("batch: errors carry class and message", all(set(e) == {"class", "message"} for e in errors))
check("batch: a tab in the message stays a tab",
      objects[2]["error"]["message"] == "'1\t2' is not a valid integer value", objects[2])
check("batch: control bytes survive escaped",
      objects[3]["error"]["message"] == "'\x1b[31m\x00\x7f' is not a valid floating point value", objects[3])
check("batch: invalid UTF-8 is replaced by U+FFFD",
      objects[4]["error"]["message"].startswith("'\ufffd") and "\ufffd'" in objects[4]["error"]["message"],
      objects[4])
check("batch: quotes and backslashes", objects[5]["error"]["message"] == "'a\\b\"c' is not a valid floating point value")
check("batch: UTF-8 intact", objects[6]["error"]["message"].startswith("'\u8bf7\u8f93\u5165'"))
check("batch: overflow class", objects[7]["error"] == {"class": "EOverflow", "message": "Floating point overflow"})
raw = r.stdout.split(b"\n")
check("batch: no raw control byte in any line", not any(b < 0x20 for line in raw for b in line))

# Batch gross with JSON, and the schedule.
objects = lines_of(run(["--batch", "--gross", "--json"], b"4525\t1000\n1e308\n").stdout)
check("batch gross: salary and error", objects[0]["salary"] == "5000"
      and objects[1]["error"]["class"] == "ERangeError", objects)
[schedule] = lines_of(run(["--schedule", "--json"]).stdout)
brackets = schedule["brackets"]
check("schedule: nine brackets", len(brackets) == 9)
check("schedule: first and last", brackets[0] == {"bracket": "1", "lower_limit": None, "upper_limit": "500",
                                                  "rate_percent": "5", "base_amount": "0"}
      and brackets[8]["upper_limit"] is None and brackets[8]["rate_percent"] == "45")
check("schedule: each lower limit is the upper limit before",
      all(brackets[i]["lower_limit"] == brackets[i - 1]["upper_limit"] for i in range(1, 9)))

print("json output: %d failed" % failures)
sys.exit(1 if failures else 0)
