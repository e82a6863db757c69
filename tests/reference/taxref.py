#!/usr/bin/env python3
"""An independent reference for the calculator's results.

Re-implements the reading, scaling, tax and writing rules in exact rational
arithmetic, emulating each 80-bit extended and 64-bit double rounding
explicitly (round to nearest, ties to even, with gradual underflow), so it
shares no code and no floating-point hardware with the C++ implementation.

  taxref.py --check PATH/TO/taxcalc [--cases N] [--case-set K]
      generates N cases, runs `taxcalc --batch` on them and compares every
      answer line; exits 1 on the first disagreement (and prints it).
  taxref.py --print-cases [--cases N] [--case-set K]
      prints the generated input lines (SALARY<TAB>BASE) without checking.
  taxref.py SALARY [BASE]
      prints the reference answer line for one case.
"""
import argparse
import random
import subprocess
import sys
from fractions import Fraction

DEFAULT_BASE = "1000"
SEPARATOR = "."


class Format:
    def __init__(self, significand_bits, min_exponent, max_exponent):
        self.p = significand_bits
        self.emin = min_exponent  # exponent of the smallest normal, 2^emin
        self.emax = max_exponent  # largest finite < 2^(emax+1)
        self.max_finite = Fraction((1 << self.p) - 1, 1) * Fraction(2) ** (self.emax - self.p + 1)

    def round(self, q):
        """Rounds the rational q to this format; returns a Fraction or +-inf."""
        if q == 0:
            return Fraction(0)
        sign = -1 if q < 0 else 1
        a = abs(q)
        e = floor_log2(a)
        e = max(e, self.emin)
        ulp_exp = e - self.p + 1
        scaled = a / (Fraction(2) ** ulp_exp)
        n = round_half_even(scaled)
        r = Fraction(n) * Fraction(2) ** ulp_exp
        if r > self.max_finite:
            return float("inf") * sign
        return sign * r


def floor_log2(a):
    n, d = a.numerator, a.denominator
    e = n.bit_length() - d.bit_length()
    if e >= 0:
        if n < (d << e):
            e -= 1
    else:
        if (n << -e) < d:
            e -= 1
    return e


def round_half_even(q):
    fl = q.numerator // q.denominator
    rem = q - fl
    if rem > Fraction(1, 2) or (rem == Fraction(1, 2) and fl % 2 == 1):
        return fl + 1
    return fl


EXT = Format(64, -16382, 16383)
DBL = Format(53, -1022, 1023)


def is_inf(x):
    return isinstance(x, float)


def ext_mul(a, b):
    return a if is_inf(a) else EXT.round(a * b)


def ext_div(a, b):
    return a if is_inf(a) else EXT.round(a / b)


def ext_add(a, b):
    return a if is_inf(a) else EXT.round(a + b)


POW10 = {}


def pow10_ext(k):
    if k not in POW10:
        POW10[k] = EXT.round(Fraction(10) ** k)
    return POW10[k]


def scale(x, n):
    if n == 0:
        return x
    if n <= -5120:
        return Fraction(0)
    m = abs(n)
    op = ext_mul if n > 0 else ext_div
    x = op(x, pow10_ext(m % 32))
    if (m // 32) % 16:
        x = op(x, pow10_ext(32 * ((m // 32) % 16)))
    if m // 512:
        x = op(x, pow10_ext(512 * (m // 512)))
    return x


def skip_blanks_and_sign(text):
    """The index after leading spaces and one optional sign, and whether the
    sign was a minus."""
    i, n = 0, len(text)
    while i < n and text[i] == " ":
        i += 1
    if i < n and text[i] in "+-":
        return i + 1, text[i] == "-"
    return i, False


def read_real(text):
    """The extended value of text, or None when it is not accepted."""
    i, neg = skip_blanks_and_sign(text)
    n = len(text)
    acc = Fraction(0)
    took = False
    frac = 0
    while i < n and text[i] in "0123456789":
        acc = ext_add(ext_mul(acc, 10), int(text[i]))
        took = True
        i += 1
    if i < n and text[i] == SEPARATOR:
        took = True
        i += 1
        while i < n and text[i] in "0123456789":
            acc = ext_add(ext_mul(acc, 10), int(text[i]))
            frac += 1
            i += 1
    if not took:
        return None
    exp = 0
    if i < n and text[i] in "eE":
        i += 1
        eneg = False
        if i < n and text[i] in "+-":
            eneg = text[i] == "-"
            i += 1
        while i < n and text[i] in "0123456789" and exp < 500:
            exp = exp * 10 + int(text[i])
            i += 1
        if eneg:
            exp = -exp
    while i < n and text[i] == " ":
        i += 1
    if i != n or is_inf(acc):
        return None
    v = scale(acc, max(exp - frac, -5120))
    if is_inf(v):
        return None
    return -v if neg else v


HEX = "0123456789abcdefABCDEF"


def read_integer(text):
    if not text:
        return None
    i, neg = skip_blanks_and_sign(text)
    rest = text[i:]
    hexdigits = None
    if rest[:1] in ("$", "x", "X"):
        hexdigits = rest[1:]
    elif rest[:2] in ("0x", "0X"):
        hexdigits = rest[2:]
    if hexdigits is not None:
        if not hexdigits:
            return None
        v = 0
        for c in hexdigits:
            if c not in HEX or v > (1 << 28) - 1:
                return None
            v = v * 16 + int(c, 16)
        if neg:
            v = (-v) % (1 << 32)
        return v - (1 << 32) if v >= 1 << 31 else v
    if not rest or any(c not in "0123456789" for c in rest):
        return None
    v = int(rest)
    v = -v if neg else v
    if not -(1 << 31) <= v <= (1 << 31) - 1:
        return None
    return v


SCHEDULE = [
    (500, Fraction(5, 100), 0),
    (2000, Fraction(1, 10), 25),
    (5000, Fraction(15, 100), 175),
    (20000, Fraction(2, 10), 625),
    (40000, Fraction(25, 100), 3625),
    (60000, Fraction(3, 10), 8625),
    (80000, Fraction(35, 100), 14625),
    (100000, Fraction(4, 10), 21625),
    (None, Fraction(45, 100), 29625),
]


def tax_of(taxable):
    lower = None
    for upper, rate, base_amount in SCHEDULE:
        r = EXT.round(rate)
        if upper is None or taxable <= upper:
            if lower is None:
                return DBL.round(EXT.round(r * taxable))
            t = EXT.round(taxable - lower)
            t = EXT.round(t * r)
            t = EXT.round(t + base_amount)
            return DBL.round(t)
        lower = upper
    raise AssertionError("no bracket")


def write_general(v):
    if v == 0:
        return "0"
    x = abs(v)
    e2 = floor_log2(x)
    E = ((e2 * 19728) >> 16) + 1
    fig = round_half_even(scale(x, 18 - E))
    if fig < 10**17:
        E -= 1
        fig = round_half_even(scale(x, 18 - E))
    if fig >= 10**18:
        fig = round_half_even(EXT.round(Fraction(fig, 10)))
        E += 1
    digits = fig // 1000
    if fig % 1000 >= 500:
        digits += 1
    if digits == 10**15:
        digits = 10**14
        E += 1
    s = str(digits).rstrip("0")
    sign = "-" if v < 0 else ""
    if E > 15 or E < -3:
        body = s[0] + (SEPARATOR + s[1:] if len(s) > 1 else "")
        return sign + body + "E" + str(E - 1)
    if E > 0:
        s_int = s[:E].ljust(E, "0")
        rest = s[E:]
        return sign + s_int + (SEPARATOR + rest if rest else "")
    return sign + "0" + SEPARATOR + "0" * (-E) + s


def answer(salary, base):
    v = read_real(salary)
    if v is None:
        return "ERR\tEConvertError\t'%s' is not a valid floating point value" % salary
    s = DBL.round(v)
    if is_inf(s):
        return "ERR\tEOverflow\tFloating point overflow"
    b = read_integer(base)
    if b is None:
        return "ERR\tEConvertError\t'%s' is not a valid integer value" % base
    t = DBL.round(EXT.round(s - b))
    return "OK\t" + write_general(tax_of(t))


LIMITS = [500, 2000, 5000, 20000, 40000, 60000, 80000, 100000]


def random_salary(rng):
    kind = rng.randrange(12)
    if kind == 0:
        return str(rng.randrange(0, 200000))
    if kind == 1:
        return "%d.%0*d" % (rng.randrange(0, 150000), rng.randint(1, 3), rng.randrange(0, 1000) % 10 ** 3)
    if kind == 2:  # around a limit with base 1000
        lim = rng.choice(LIMITS) + 1000
        return "%.2f" % (lim + rng.choice([-0.01, 0, 0.01, 0.005, -0.005]))
    if kind == 3:
        return "%de%d" % (rng.randrange(1, 1000), rng.randrange(-30, 30))
    if kind == 4:
        return "%.*f" % (rng.randint(0, 12), rng.uniform(-1e6, 1e7))
    if kind == 5:
        return "%.17g" % rng.uniform(0, 1e6)
    if kind == 6:
        return "%se%d" % ("%.6f" % rng.uniform(1, 10), rng.randrange(-330, 330))
    if kind == 7:
        return rng.choice([" ", ""]) * rng.randint(0, 2) + rng.choice(["+", "-", ""]) + str(rng.randrange(0, 99999)) + " " * rng.randint(0, 2)
    if kind == 8:
        return "".join(rng.choice("0123456789.eE+- ,x") for _ in range(rng.randint(0, 8)))
    if kind == 9:
        return "0." + "0" * rng.randint(0, 8) + str(rng.randrange(1, 100000))
    if kind == 10:
        return str(rng.randrange(0, 10**rng.randint(15, 25)))
    return "%.15g" % rng.uniform(-100000, 300000)


def random_base(rng):
    kind = rng.randrange(8)
    if kind < 4:
        return str(rng.choice([1000, 0, 800, 1600, 2000, 3500, 4800, rng.randrange(-5000, 10000)]))
    if kind == 4:
        return rng.choice(["$", "0x", "x", "-$", "+0X"]) + "%X" % rng.randrange(0, 1 << 32)
    if kind == 5:
        return str(rng.randrange(-(1 << 32), 1 << 32))
    if kind == 6:
        return "".join(rng.choice("0123456789$xX+- .") for _ in range(rng.randint(0, 6)))
    return " " * rng.randint(0, 2) + str(rng.randrange(0, 5000))


def generated_cases(cases, case_set):
    rng = random.Random(case_set)
    pairs = [(random_salary(rng), random_base(rng)) for _ in range(cases)]
    return pairs, "".join("%s\t%s\n" % p for p in pairs)


def check(taxcalc, cases, case_set):
    pairs, text = generated_cases(cases, case_set)
    run = subprocess.run([taxcalc, "--batch", "--decimal-separator", SEPARATOR],
                         input=text.encode(), capture_output=True)
    got = run.stdout.decode().split("\n")
    # Batch mode exits 1 when some line was rejected, 0 when none was.
    want_status = 1 if "\nERR\t" in "\n" + run.stdout.decode() else 0
    if run.returncode != want_status or run.stderr:
        print("exit status %d (expected %d), standard error %r" % (run.returncode, want_status, run.stderr),
              file=sys.stderr)
        return 1
    if got[-1] != "":
        print("output does not end in a newline", file=sys.stderr)
        return 1
    got = got[:-1]
    if len(got) != len(pairs):
        print("expected %d answer lines, got %d" % (len(pairs), len(got)), file=sys.stderr)
        return 1
    ok = 0
    for (salary, base), line in zip(pairs, got):
        want = answer(salary, base)
        if line != want:
            print("salary %r base %r:\n  taxcalc   %r\n  reference %r" % (salary, base, line, want),
                  file=sys.stderr)
            return 1
        ok += line.startswith("OK")
    print("%d passed, 0 failed (%d computed, %d rejected; case set %d)" % (len(pairs), ok, len(pairs) - ok, case_set))
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", metavar="TAXCALC")
    parser.add_argument("--cases", type=int, default=5000)
    parser.add_argument("--case-set", type=int, default=20261216,
                        help="which generated set of cases (the random generator's start)")
    parser.add_argument("--print-cases", action="store_true")
    parser.add_argument("args", nargs="*")
    a = parser.parse_args()
    if a.print_cases:
        sys.stdout.write(generated_cases(a.cases, a.case_set)[1])
        return 0
    if a.check:
        return check(a.check, a.cases, a.case_set)
    if not a.args:
        parser.error("give --check TAXCALC or SALARY [BASE]")
    print(answer(a.args[0], a.args[1] if len(a.args) > 1 else DEFAULT_BASE))
    return 0


if __name__ == "__main__":
    sys.exit(main())
