#!/usr/bin/python3
"""Reference texts for number formatting, written to tests/data/framework/format_reference.tsv.

Each value is rounded half away from zero from its 17-significant-digit decimal form
(Python's decimal module, ROUND_HALF_UP) and laid out by the file number rules:
"%g" fixed while the decimal exponent lies in -4..precision-1, else "d.dddE[-]x";
"%e" with "E", a sign and three exponent digits; "%.Nf"; pictures "0", "0.00", "0.###",
"#,##0.00". Columns: format, value as a hexadecimal float, expected text.
"""
import math
import os
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 800

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "framework", "format_reference.tsv")


def digits17(x):
    return Decimal("%.16e" % x)


def strip(d):
    """Plain positional text of a non-negative Decimal without trailing fraction zeros."""
    s = format(d, "f")
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return s


def general(x, p):
    if x == 0:
        return "0"
    d = abs(digits17(x))
    exp = d.adjusted()
    r = d.quantize(Decimal(1).scaleb(exp - p + 1), rounding=ROUND_HALF_UP)
    exp = r.adjusted()
    sign = "-" if x < 0 else ""
    if -4 <= exp <= p - 1:
        return sign + strip(r)
    mant = strip(r.scaleb(-exp))
    return sign + mant + "E" + str(exp)


def scientific(x, p):
    d = abs(digits17(x))
    if d == 0:
        exp, mant = 0, "0" * p
    else:
        exp = d.adjusted()
        r = d.quantize(Decimal(1).scaleb(exp - p + 1), rounding=ROUND_HALF_UP)
        exp = r.adjusted()
        mant = format(r.scaleb(-exp), "f").replace(".", "").ljust(p, "0")[:p]
    text = mant[0] + ("." + mant[1:] if p > 1 else "")
    sign = "-" if x < 0 and d != 0 else ""
    return sign + text + "E" + ("-" if exp < 0 else "+") + "%03d" % abs(exp)


def fixed(x, decimals, min_decimals=None, group=False):
    r = abs(digits17(x)).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    s = format(r, "f")
    whole, _, frac = s.partition(".")
    if min_decimals is not None:
        while len(frac) > min_decimals and frac.endswith("0"):
            frac = frac[:-1]
    if group:
        whole = "{:,}".format(int(whole))
    sign = "-" if x < 0 and r != 0 else ""
    return sign + whole + ("." + frac if frac else "")


def values():
    vs = [0.0, -0.0, 0.5, 1.5, 2.5, -0.5, -2.5, 0.125, 2.675, 1.005, 9.9995, 0.1, 0.7,
          1 / 3, 2 / 3, 12345.678, 123456789012345.6, 999999999999999.4, 999999999999999.5,
          9.5, 99.5, 999.5, 0.95, 0.995, 0.00095, 1e-5, 1e-4, 9.99999e-5,
          0.000099999999999999999, 1e14, 1e15, 1e16, 1e21, 1e300, 1e-300, 5e-324,
          2.2250738585072014e-308, 2.225073858507201e-308, 1.7976931348623157e308,
          -1.7976931348623157e308, 6.02214076e23, 4.35, 1234567.891, 0.045, 1.45]
    for k in range(-6, 23):
        p = 10.0 ** k
        vs.append(math.nextafter(p, 0))
        vs.append(p)
        vs.append(math.nextafter(p, math.inf))
    for k in range(0, 18):
        vs.append(float("9" * (k + 1)) / 10 ** (k // 2))
    return vs


def main():
    rows = []
    for x in values():
        h = x.hex()
        for p in range(1, 18):
            rows.append(("%%.%dg" % p, h, general(x, p)))
        rows.append(("%g", h, general(x, 15)))
        for p in (1, 2, 8, 15, 17):
            rows.append(("%%.%de" % p, h, scientific(x, p)))
        if abs(x) < 1e25:
            for n in (0, 1, 2, 3, 6):
                rows.append(("%%.%df" % n, h, fixed(x, n)))
            rows.append(("%n", h, fixed(x, 2, group=True)))
            rows.append(("0", h, fixed(x, 0, 0)))
            rows.append(("0.00", h, fixed(x, 2, 2)))
            rows.append(("0.###", h, fixed(x, 3, 0)))
            rows.append(("#,##0.00", h, fixed(x, 2, 2, group=True)))
    with open(OUT, "w") as f:
        f.write("# format\tvalue (hexadecimal float)\texpected; made by tests/tools/framework_format_reference.py\n")
        for r in rows:
            f.write("\t".join(r) + "\n")


main()
