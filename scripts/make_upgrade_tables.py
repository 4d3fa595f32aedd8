#!/usr/bin/env python3
"""Writes the upgrade tables of every world: data/upgrades/cash.json and data/upgrades/investor.json.

Each table is a list of rows [price, target code, amount] in the order the shop offers them.
Target codes: 2p = the generator at position p, 20 = every generator, 22 = the bonus per
Godfather, 30 + p = free levels for the generator at position p (Godfather tables only).

Prices between the authored anchors grow evenly in orders of magnitude and are rounded to
a price a player reads at a glance. Run it again after changing a table and commit the
output; tests/game/progression/upgrade_tables_data_test.cpp checks what it wrote.
"""

import json
import math
import sys
from pathlib import Path

ALL = 20
INVESTOR = 22

# Mantissas of a rounded price; neighbours are at most 0.125 orders of magnitude apart.
MANTISSAS = [1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 6, 7.5, 10]


def rounded(value):
    exponent = math.floor(math.log10(value))
    mantissa = value / 10**exponent
    best = min(MANTISSAS, key=lambda m: abs(math.log10(m) - math.log10(mantissa)))
    if best == 10:
        best, exponent = 1, exponent + 1
    # Through the decimal text, so the double is the one the same literal gives in C++.
    return float(f"{best}e{exponent}")


def prices(count, anchors):
    """One price per row: the anchors {row: price} as given, the rows between them interpolated."""
    rows = sorted(anchors)
    assert rows[0] == 0 and rows[-1] == count - 1, "the first and the last row need a price"
    out = [0.0] * count
    for a, b in zip(rows, rows[1:]):
        la, lb = math.log10(anchors[a]), math.log10(anchors[b])
        out[a] = float(anchors[a])
        for i in range(a + 1, b):
            out[i] = rounded(10 ** (la + (lb - la) * (i - a) / (b - a)))
    out[-1] = float(anchors[rows[-1]])
    return out


def with_prices(rows, anchors):
    """rows: [code, amount] in table order; returns [price, code, amount]."""
    return [[p, c, a] for p, (c, a) in zip(prices(len(rows), anchors), rows)]


def check_rising(name, table, falls):
    for i in range(1, len(table)):
        if i in falls:
            assert table[i][0] < table[i - 1][0], f"{name}: row {i} should be cheaper than row {i - 1}"
        else:
            assert table[i][0] > table[i - 1][0], f"{name}: row {i} does not cost more than row {i - 1}"


# ---- Cash tables --------------------------------------------------------------------------

def cash_earth():
    # 40 blocks. From block 6 on a second "All" row follows the first; 29 blocks close with a
    # bonus row. The last block leaves out the first business. After the twenty-eight blocks
    # of x3 the multipliers vary: x2 is the most common, then x7, x5, x9, x11 and x13.
    no_bonus = {0, 3, 7, 11, 15, 19, 23, 27, 31, 35, 39}
    constants = {8: 3.1415926, 11: 2.71828, 14: 2.99792458, 17: 2.35711, 20: 4.44444444444,
                 24: 6.66, 28: 9.87654321, 33: 7.77, 39: 77.77}
    late = [2, 7, 5, 2, 9, 7, 11, 2, 5, 13, 7, 9]  # blocks 28 to 39
    main_all = [5] * 7 + [7] * 7 + [9] * 7 + [11] * 7 + [13] * 6  # blocks 6 to 39
    singles = {30: 4, 31: 6, 32: 8, 33: 10, 34: 12, 35: 15, 36: 18, 37: 20, 38: 22, 39: 24}
    bonus = iter([1, 0.5, 0.3, 0.5, 1, 1, 1.5, 1, 1.5, 2, 1, 1.5, 2, 2, 2.5, 1, 2, 2.5, 2.5, 1,
                  2, 2.5, 2, 2.5, 1, 2.5, 5, 2.5, 5])
    rows = []
    for b in range(40):
        amount = 3 if b < 28 else late[b - 28]
        positions = range(1, 10) if b == 39 else range(10)
        for p in positions:
            # One business of each late block gets a one-off multiplier of its own.
            single = b in singles and p == (b * 3) % 10
            rows.append([2 * p, singles[b] if single else amount])
        rows.append([ALL, 3 if b < 6 else main_all[b - 6]])
        if b >= 6:
            rows.append([ALL, constants.get(b, 2)])
        if b not in no_bonus:
            rows.append([INVESTOR, next(bonus)])
    first = [250000, 500000, 1000000, 5000000, 10000000, 25000000, 500000000, 1e10, 5e10, 2.5e11, 1e12]
    anchors = dict(enumerate(first))
    anchors.update({22: 1e17, 440: 1e258, 441: 8e257, len(rows) - 1: 1e288})
    table = with_prices(rows, anchors)
    check_rising("cash Earth", table, {441})
    assert len(table) == 502 and table[22] == [1e17, INVESTOR, 1]
    return table


def cash_moon():
    # 26 blocks; four of them carry a second "All" row, five close with a bonus row.
    amounts = [3] * 10 + [5] * 6 + [11] * 6 + [15] * 4
    second_all = {6: 9, 12: 9, 19: 15, 25: 999}
    bonus = {3: 1, 8: 1, 13: 3, 18: 1, 23: 3}
    rows = []
    for b in range(26):
        rows += [[2 * p, amounts[b]] for p in range(10)]
        rows.append([ALL, 9])
        if b in second_all:
            rows.append([ALL, second_all[b]])
        if b in bonus:
            rows.append([INVESTOR, bonus[b]])
    table = with_prices(rows, {0: 332500, 72: 1.8e55, 73: 6e54, len(rows) - 1: 1e197})
    check_rising("cash Moon", table, {73})
    assert len(table) == 295
    return table


def cash_mars():
    # 15 blocks; the later ones leave out the businesses that no longer pay their way.
    def positions(b):
        out = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]
        if b >= 3:
            out.remove(4)
        if b >= 9:
            out = [p for p in out if p not in (8, 9)]
        if b >= 11:
            out.remove(2)
        if b == 14:
            out = [p for p in out if p not in (0, 1)]
        return out

    amounts = [22, 33, 44, 55, 66, 77, 88, 111, 222, 333, 999, 999, 999, 999, 999]
    all_rows = {0: 9, 1: 15, 2: 21, 3: 33, 5: 55, 6: 77, 7: 99, 8: 111, 10: 222, 11: 333, 12: 777, 14: 777}
    rows = []
    for b in range(15):
        for p in positions(b):
            # The two cheapest businesses of block 10 are not yet worth the top multiplier.
            rows.append([2 * p, 555 if b == 10 and p < 2 else amounts[b]])
        if b in all_rows:
            rows.append([ALL, all_rows[b]])
    table = with_prices(rows, {0: 15000000, len(rows) - 1: 1e248})
    check_rising("cash Mars", table, set())
    assert len(table) == 132
    return table


def cash_japan():
    rows = []
    for b in range(7):
        rows += [[2 * p, 66 if b == 6 else 6] for p in range(10)]
        rows.append([ALL, 9])
    table = with_prices(rows, {0: 333333, len(rows) - 1: 6.6666e55})
    check_rising("cash Japan", table, set())
    return table


def cash_china_town():
    gens = [49, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12]
    alls = [30, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15]
    rows = []
    for b in range(11):
        rows += [[2 * p, gens[b]] for p in range(5)]
        rows.append([ALL, alls[b]])
    table = with_prices(rows, {0: 3000000, len(rows) - 1: 1e61})
    check_rising("cash China Town", table, set())
    return table


# ---- Godfather tables ---------------------------------------------------------------------

def gen_run(amount, order=(1, 2, 3, 4, 5, 6, 7, 8, 9, 0)):
    return [[2 * p, amount] for p in order]


def level_run(amounts, first=30):
    return [[first + i, a] for i, a in enumerate(amounts)]


def investor_earth():
    rows = [[ALL, 3], [INVESTOR, 2], [INVESTOR, 2], [ALL, 3], [ALL, 9]]
    rows += level_run([10] * 5, 31)                                   # rows 5 to 9
    rows += gen_run(3)
    rows += [[ALL, 3]] + level_run([10] * 5, 31)
    rows += gen_run(3)
    rows += [[ALL, 4]] + level_run([25] * 5, 31) + level_run([30] * 5, 31)
    assert len(rows) == 47
    special = gen_run(3, (2, 3, 4, 5, 6, 7, 8, 9, 0, 1))
    special[0][1], special[1][1] = 4, 6
    rows += special                                                   # rows 47 to 56
    rows += [[ALL, 5]] + gen_run(3) + [[ALL, 3]] + level_run([25] * 5, 31)
    rows += gen_run(3) + [[INVESTOR, 10]] + level_run([25] * 5, 31)
    rows += level_run([100, 100, 10, 10, 10, 10])
    assert len(rows) == 96
    rows += [[ALL, 7.777777]]                                         # row 96
    rows += level_run([25] * 5, 31) + [[ALL, 5]]
    rows += gen_run(3) + [[ALL, 5]]
    rows += level_run([25] * 10) + [[ALL, 5]]
    rows += gen_run(3) + [[INVESTOR, 10], [ALL, 5]]
    rows += level_run([50] * 10) + [[ALL, 5]]
    rows += gen_run(3) + [[ALL, 7]]
    rows += level_run([75] * 10) + [[ALL, 11]]
    rows += gen_run(3) + [[ALL, 13.11], [ALL, 15]]
    rows += [[ALL, 15], [ALL, 19]] + level_run([25] * 10)
    assert len(rows) == 194, len(rows)
    anchors = {0: 10000, 1: 100000, 2: 1e8, 3: 1e10, 4: 1e11, 5: 2.5e7, 96: 7.77e68, 193: 4e138}
    table = with_prices(rows, anchors)
    check_rising("Godfather Earth", table, {5})
    return table


def investor_moon():
    rows = [[ALL, 3]]
    runs = [("G", 3), ("L", [10] * 10), ("G", 3), ("G", 3), ("L", [10] * 10), ("G", 3), ("G", 5),
            ("L", [50] * 10), ("G", 3), ("G", 3), ("L", [75] * 10), ("G", 7)]
    alls = iter([3, 3, 5, 3, 9, 3, 7, 9, 3, 9, 9, 9])
    for i, (kind, what) in enumerate(runs):
        if i > 0:
            rows.append([ALL, next(alls)])
        rows += gen_run(what, range(10)) if kind == "G" else level_run(what)
    rows.append([ALL, next(alls)])
    rows += level_run([50, 50, 100, 100, 100, 25, 300, 200])
    rows += gen_run(3, range(10))
    assert len(rows) == 151, len(rows)
    table = with_prices(rows, {0: 11111, 1: 222222, 139: 3e86, 150: 1e90})
    check_rising("Godfather Moon", table, set())
    return table


def investor_mars():
    runs = iter([3, 5, 5, 7, 9, 15, 21])
    alls = iter([3, 5, 3, 9, 3, 5, 9, 3, 5, 7, 9, 15, 9, 777])
    rows = [[ALL, next(alls)]]
    for layout in ["G", "A", "G", "AA", "G", "AA", "G", "A", "G", "AA", "G", "AA", "G", "AAA"]:
        for kind in layout:
            rows += gen_run(next(runs), range(10)) if kind == "G" else [[ALL, next(alls)]]
    assert len(rows) == 84, len(rows)
    table = with_prices(rows, {0: 1e11, 11: 3.56e24, 12: 1e24, 45: 8e63, 46: 5e63, 83: 7.77e113})
    check_rising("Godfather Mars", table, {12, 46})
    return table


def investor_japan():
    first = [777777, 7e6, 7.7e7, 7.77e8, 7e9, 7.7e10, 7.77e11, 7e12, 7.7e13, 7.77e14]
    second = [7.7e16, 7.77e17, 7e18, 7.7e19, 7.77e20, 7e21, 7.7e22, 7.77e23, 7e24, 7.7e25]
    levels = [111, 99, 88, 66, 44, 33, 22, 11, 6, 2]
    table = [[float(first[p]), 2 * p, 777] for p in range(10)]
    table.append([7.7e16, ALL, 7])
    table += [[7.7e16, 30 + p, levels[p]] for p in range(10)]
    table += [[float(second[p]), 2 * p, 7] for p in range(10)]
    table.append([7e27, ALL, 7])
    return table


def investor_china_town():
    prices_ = [1e6, 2e6, 3e6, 4e6, 5e6, 6e12, 7e12, 8e12, 9e12, 1e13, 1.1e19, 1.2e19, 1.3e19, 1.4e20, 1.5e20]
    levels = [25, 20, 15, 10, 5]
    table = [[float(prices_[i]), 30 + i % 5, levels[i % 5]] for i in range(15)]
    table.append([7e22, ALL, 50])
    return table


# ---- Output -------------------------------------------------------------------------------

def number(v):
    if float(v).is_integer() and abs(v) < 1e16:
        return str(int(v))
    return repr(float(v))


def write(path, tables):
    lines = ["{"]
    for t, (name, rows) in enumerate(tables.items()):
        lines.append(f'  "{name}": [')
        for i, row in enumerate(rows):
            comma = "," if i + 1 < len(rows) else ""
            lines.append("    [" + ", ".join(number(v) for v in row) + "]" + comma)
        lines.append("  ]" + ("," if t + 1 < len(tables) else ""))
    lines.append("}")
    text = "\n".join(lines) + "\n"
    json.loads(text)  # it must read back
    path.write_text(text)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "upgrades"
    out.mkdir(parents=True, exist_ok=True)
    write(out / "cash.json", {
        "cashupgradeEarth": cash_earth(),
        "cashupgradeMoon": cash_moon(),
        "cashupgradeMars": cash_mars(),
        "cashupgradeJapan": cash_japan(),
        "cashupgradeChinaTown": cash_china_town(),
    })
    write(out / "investor.json", {
        "cashupgradeEarth": investor_earth(),
        "cashupgradeMoon": investor_moon(),
        "cashupgradeMars": investor_mars(),
        "cashupgradeJapan": investor_japan(),
        "cashupgradeChinaTown": investor_china_town(),
    })


if __name__ == "__main__":
    main()
