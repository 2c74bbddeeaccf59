#!/usr/bin/python3
"""Makes tests/data/script/arithmetic.txt: expressions of the script language with the text
a script prints for each, computed by Python.

Python evaluates every expression with the language's rules: Doubles for + - * / (a
division by zero gives an infinity or NaN), DIV truncating toward zero and MOD taking the
dividend's sign (Pascal's rules, not Python's floor division), SHL and SHR on the 64-bit
pattern (SHR a logical shift). The text is Python's '%.15g' written the way the script
prints numbers: "E" and the exponent without sign or leading zeros ("1E20", "1.5E-7"),
"INF", "-INF", "NAN". Run by hand:
    /usr/bin/python3 tests/tools/script_arithmetic_reference.py
Each line: the expression, a tab, the printed text.
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "script", "arithmetic.txt")
MASK = (1 << 64) - 1


def fdiv(a, b):
    if b == 0:
        if a == 0 or math.isnan(a):
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1, b)
    return a / b


def idiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def imod(a, b):
    return a - idiv(a, b) * b


def signed(v):
    v &= MASK
    return v - (1 << 64) if v >> 63 else v


def shl(a, n):
    return signed(a << n)


def shr(a, n):
    return signed((a & MASK) >> n)


def text(x):
    if isinstance(x, int):
        x = float(x)
    if math.isnan(x):
        return "NAN"
    if math.isinf(x):
        return "-INF" if x < 0 else "INF"
    s = "%.15g" % x
    if s == "-0":
        return "0"
    if "e" in s:
        mantissa, exponent = s.split("e")
        s = mantissa + "E" + str(int(exponent))
    return s


# (script expression, Python value)
CASES = [
    ("7 DIV 2", idiv(7, 2)),
    ("-7 DIV 2", -idiv(7, 2)),
    ("(-7) DIV 2", idiv(-7, 2)),
    ("7 DIV (-2)", idiv(7, -2)),
    ("(-7) DIV (-2)", idiv(-7, -2)),
    ("7 MOD 3", imod(7, 3)),
    ("(-7) MOD 3", imod(-7, 3)),
    ("7 MOD (-3)", imod(7, -3)),
    ("(-7) MOD (-3)", imod(-7, -3)),
    ("(-9) MOD 9", imod(-9, 9)),
    ("123456789012345 DIV 1000", idiv(123456789012345, 1000)),
    ("(-123456789012345) MOD 1000", imod(-123456789012345, 1000)),
    ("1 SHL 40", shl(1, 40)),
    ("3 SHL 62", shl(3, 62)),
    ("(-8) SHR 60", shr(-8, 60)),
    ("1024 SHR 3", shr(1024, 3)),
    ("1 / 3", fdiv(1, 3)),
    ("2 / 3", fdiv(2, 3)),
    ("10 / 3", fdiv(10, 3)),
    ("-10 / 3", -fdiv(10, 3)),
    ("0.1 + 0.2", 0.1 + 0.2),
    ("1 - 0.9", 1 - 0.9),
    ("1e20 * 10", 1e20 * 10),
    ("1 / 7 * 1e-5", fdiv(1, 7) * 1e-5),
    ("1e15", 1e15),
    ("1e15 - 1", 1e15 - 1),
    ("999999999999999.4", 999999999999999.4),
    ("0.0001", 0.0001),
    ("0.00009999", 0.00009999),
    ("123456.789e3", 123456.789e3),
    ("-1.5e-7", -1.5e-7),
    ("2 / 3 * 3", fdiv(2, 3) * 3),
    ("5 - 7 * 3 / 2", 5 - 7 * 3 / 2),
    ("(1 + 2) * 3 - 4 / 5", (1 + 2) * 3 - fdiv(4, 5)),
    ("1 / 0", fdiv(1, 0)),
    ("-1 / 0", -fdiv(1, 0)),
    ("0 / 0", fdiv(0, 0)),
    ("1e308 * 10", math.inf),
    ("1e308 * 10 - 1e308 * 10", math.nan),
    ("2.5e-320 / 2", 2.5e-320 / 2),
    ("sqrt(2)", math.sqrt(2)),
    ("exp(1)", math.exp(1)),
    ("atan2(-1, -1)", math.atan2(-1, -1)),
    ("tanh(0.5)", math.tanh(0.5)),
    ("round(-3.5) + round(4.5)", round(-3.5) + round(4.5)),
    ("123456789 * 987654321", 123456789 * 987654321),
    ("1.1 * 1.1", 1.1 * 1.1),
    ("100 / 7", fdiv(100, 7)),
    ("0.5e-4", 0.5e-4),
]


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        for expression, value in CASES:
            f.write(expression + "\t" + text(value) + "\n")


if __name__ == "__main__":
    main()
