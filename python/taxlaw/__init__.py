"""China's individual income tax by the law in force on a date, exact to the fen.

    >>> import taxlaw
    >>> from decimal import Decimal
    >>> taxlaw.pay("labour", Decimal("30000.00"), on="2026-03-01")["tax"]
    Decimal('5200.00')
    >>> taxlaw.answer({"command": "month", "salary": 8000, "on": "2024-03-01"})["tax"]
    Decimal('90.00')

Every amount goes in as decimal.Decimal, int (whole yuan) or text ("8000.50")
and comes out as decimal.Decimal with two places; a float is refused, as it
may already have lost a digit. Days go in as datetime.date or "YYYY-MM-DD"
and come out as datetime.date; whole numbers come out as int. A request the
law cannot answer raises LawError. The functions keep no state and may be
called from several threads; the engine runs without the interpreter's lock.
"""

from __future__ import annotations

import datetime
from decimal import Decimal
from typing import Any, Iterable, Mapping, Optional, Union

from . import _taxlaw

__all__ = ["LawError", "answer", "month", "year", "settle", "pay", "__version__"]
__version__: str = _taxlaw.version

Amount = Union[Decimal, int, str]
Day = Union[datetime.date, str]


class LawError(Exception):
    """A request the law cannot answer.

    error_class: "ERequest", "EAmount", "ENoRule", "EInputLine" or "ERangeError";
    field: the input concerned (or None); line: a list's item from 1 (or None).
    """

    def __init__(self, error_class: str, message: str, field: Optional[str] = None,
                 line: Optional[int] = None) -> None:
        super().__init__(message)
        self.error_class = error_class
        self.message = message
        self.field = field
        self.line = line


def answer(request: Mapping[str, Any]) -> dict:
    """The answer to one request (a dict naming its "command"), as a dict.

    The commands and their inputs are those of `taxcalc answer --help` and
    taxlaw(3); the answer is the object `taxcalc COMMAND --json` prints.
    Raises LawError where the law cannot answer.
    """
    if not isinstance(request, Mapping):
        raise TypeError("a request is a dict naming its command")
    got = _taxlaw.answer(dict(request))
    error = got.get("error")
    if error is not None and len(got) == 1:
        raise LawError(error["class"], error["message"], error.get("field"), error.get("line"))
    return got


def _given(request: dict, **inputs: Any) -> dict:
    for name, value in inputs.items():
        if value is not None and value is not False:
            request[name] = value
    return request


def month(salary: Optional[Amount] = None, on: Day = "", *, net: Optional[Amount] = None,
          base: Optional[Amount] = None, non_resident: bool = False) -> dict:
    """A month's wages by the monthly table in force on a day: the tax and
    its steps; with net instead of salary, the smallest salary leaving it."""
    return answer(_given({"command": "month", "on": on}, salary=salary, net=net, base=base,
                         non_resident=non_resident))


def year(months: Iterable[Mapping[str, Any]], *, from_january: bool = False, low_earner: bool = False,
         gross: bool = False, bonus: Optional[Amount] = None, settle: bool = False,
         labour: Optional[Iterable[Amount]] = None, author: Optional[Iterable[Amount]] = None,
         royalty: Optional[Iterable[Amount]] = None) -> dict:
    """A resident's year of cumulative withholding: months is a list of
    {"month": "2024-01", "salary": ..., "special": ..., "additional": ..., "other": ...};
    the answer's "months" and "total", with "bonus" and "settlement" when asked."""
    return answer(_given({"command": "year", "months": list(months)}, from_january=from_january,
                         low_earner=low_earner, gross=gross, bonus=bonus, settle=settle,
                         labour=None if labour is None else list(labour),
                         author=None if author is None else list(author),
                         royalty=None if royalty is None else list(royalty)))


def settle(year: int, *, explain: bool = False, **items: Amount) -> dict:
    """The annual settlement: year and the items wages, labour, author,
    royalty, bonus, special, additional, pension, health_insurance, other,
    donation, donation_full, reduction, withheld; the result's kind and amount."""
    return answer(_given({"command": "settle", "year": year, **items}, explain=explain))


def pay(kind: str, amount: Amount, on: Optional[Day] = None, *, non_resident: bool = False,
        earlier: Optional[Amount] = None) -> dict:
    """The tax withheld on a payment: kind "labour", "author" or "royalty";
    on, the day it is paid (today when not given); earlier, what the same
    payer paid of the kind earlier in the month (one payment with this)."""
    return answer(_given({"command": "pay", "kind": kind, "amount": amount}, on=on,
                         non_resident=non_resident, earlier=earlier))


def income(kind: str, amount: Amount, on: Optional[Day] = None, *, taxes: Optional[Amount] = None,
           repairs: Optional[Amount] = None, housing: bool = False, held: Optional[int] = None,
           cost: Optional[Amount] = None) -> dict:
    """The tax on a classified income: kind "interest", "dividend", "rent"
    (a month's, less taxes and repairs; housing at a home's rate),
    "transfer" (less cost) or "incidental"; held, the days a listed
    company's shares were held, for a dividend of them."""
    return answer(_given({"command": "income", "kind": kind, "amount": amount}, on=on, taxes=taxes,
                         repairs=repairs, housing=housing, listed=held is not None, held=held, cost=cost))


def business(taxable: Amount, year: int, *, individual_business: bool = False,
             other_reduction: Optional[Amount] = None) -> dict:
    """The tax on a year's taxable business income by the business table;
    for an individual business, the halving of the years that have it."""
    return answer(_given({"command": "business", "taxable": taxable, "year": year},
                         individual_business=individual_business, other_reduction=other_reduction))
