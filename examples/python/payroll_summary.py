#!/usr/bin/env python3
"""A payroll's year from a CSV file into a summary, one line an employee:
the tax withheld and the take-home pay for the year.

    payroll_summary.py PAYROLL.csv

The CSV has a header: employee,month,salary,special,additional (special:
social insurance and housing fund; additional: special additional
deductions), one row an employee's month, the months of each employee in
order. Amounts stay decimal.Decimal throughout.
"""
import csv
import sys
from collections import defaultdict

import taxlaw


def main(path: str) -> int:
    months = defaultdict(list)
    with open(path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            months[row["employee"]].append({name: row[name] for name in
                                            ("month", "salary", "special", "additional") if row.get(name)})
    failed = 0
    print("employee,withheld,take_home")
    for employee, rows in months.items():
        try:
            total = taxlaw.year(rows)["total"]
        except taxlaw.LawError as error:
            print(f"{employee}: {error} (month {error.line})", file=sys.stderr)
            failed += 1
            continue
        print(f"{employee},{total['withheld']},{total['take_home']}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
