import datetime
from decimal import Decimal
from typing import Any, Iterable, Mapping, Optional, Union

Amount = Union[Decimal, int, str]
Day = Union[datetime.date, str]

__version__: str

class LawError(Exception):
    error_class: str
    message: str
    field: Optional[str]
    line: Optional[int]
    def __init__(self, error_class: str, message: str, field: Optional[str] = ..., line: Optional[int] = ...) -> None: ...

def answer(request: Mapping[str, Any]) -> dict[str, Any]: ...
def month(salary: Optional[Amount] = ..., on: Day = ..., *, net: Optional[Amount] = ..., base: Optional[Amount] = ...,
          non_resident: bool = ...) -> dict[str, Any]: ...
def year(months: Iterable[Mapping[str, Any]], *, from_january: bool = ..., low_earner: bool = ..., gross: bool = ...,
         bonus: Optional[Amount] = ..., settle: bool = ..., labour: Optional[Iterable[Amount]] = ...,
         author: Optional[Iterable[Amount]] = ..., royalty: Optional[Iterable[Amount]] = ...) -> dict[str, Any]: ...
def settle(year: int, *, explain: bool = ..., **items: Amount) -> dict[str, Any]: ...
def pay(kind: str, amount: Amount, on: Optional[Day] = ..., *, non_resident: bool = ...,
        earlier: Optional[Amount] = ...) -> dict[str, Any]: ...
def income(kind: str, amount: Amount, on: Optional[Day] = ..., *, taxes: Optional[Amount] = ...,
           repairs: Optional[Amount] = ..., housing: bool = ..., held: Optional[int] = ...,
           cost: Optional[Amount] = ...) -> dict[str, Any]: ...
def business(taxable: Amount, year: int, *, individual_business: bool = ...,
             other_reduction: Optional[Amount] = ...) -> dict[str, Any]: ...
