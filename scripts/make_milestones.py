#!/usr/bin/env python3
"""Writes data/milestones/catalogue.json: the level milestones of every world family.

Each family has eleven lists: list k (1 to 10) belongs to the generator at position k - 1,
list 11 to all generators together. A row is [level, code, value]:
  code 2p      profit factor `value` for the generator at position p
  code 2p + 1  with value 2: doubles the speed (in a generator's list, of that generator)
  code 20      every generator ("All"); in list 11 every profit row doubles profits
  code 22      with value 911: a diamond marker (list 11 pays diamonds at some of them)

The rows pinned by the design are written as they stand; the rest follow the family rules
below. Run it from anywhere; it overwrites the file and prints the row count.
"""

import json
import math
import os
import sys

SPEED = 2
MARKER = 911
ALL = 20
INVESTOR_MARKER_CODE = 22

# Rows per list, lists 1 to 11.
ROW_COUNTS = {
    "earth": [62, 98, 54, 55, 54, 46, 48, 51, 48, 53, 64],
    "moon": [11, 27, 28, 22, 9, 21, 10, 17, 29, 12, 20],
    "mars": [131, 116, 70, 89, 28, 73, 66, 33, 13, 13, 18],
    "Event1": [7, 4, 4, 4, 4, 4, 5, 4, 4, 4, 9],
    "ChinaTown1": [10, 10, 10, 10, 11, 29, 17, 19, 15, 25, 1],
}


def own(p):
    return 2 * p


def speed_code(p):
    return 2 * p + 1


def speed_rows(levels, p):
    return [[lv, speed_code(p), SPEED] for lv in levels]


def round_for(x, spacing):
    """Rounds x to the largest easy step that keeps neighbours spacing apart distinct."""
    step = 1
    for s in (5, 10, 25, 50, 100, 250, 500, 1000):
        if s <= spacing / 2:
            step = s
    return int(round(x / step) * step)


def ladder(first, last, n, min_step=25):
    """n ascending whole levels from first to last: steps of min_step at first, then growing by
    a constant ratio, each rounded to a step that reads easily at its size."""
    def build(ratio):
        out = [float(first)]
        while len(out) < n:
            out.append(max(out[-1] + min_step, out[-1] * ratio))
        return out

    lo, hi = 1.0, 10.0
    for _ in range(200):
        mid = (lo + hi) / 2
        if build(mid)[-1] < last:
            lo = mid
        else:
            hi = mid
    raw = build(hi)
    out = [first]
    for i in range(1, n - 1):
        out.append(round_for(raw[i], raw[i] - raw[i - 1]))
    out.append(last)
    assert all(a < b for a, b in zip(out, out[1:])), out
    return out


def even_ladder(first, last, n, step):
    """n ascending levels from first to last, evenly spaced and rounded to step."""
    out = []
    for i in range(n):
        lv = int(round((first + (last - first) * i / (n - 1)) / step) * step)
        if out and lv <= out[-1]:
            lv = out[-1] + step
        out.append(lv)
    assert out[-1] == last and all(a < b for a, b in zip(out, out[1:])), out
    return out


def sort_rows(rows):
    return sorted(rows, key=lambda r: r[0])


# ---- Earth ("MainScene") ----------------------------------------------------------------

EARTH_OPENING_SPEED = [25, 50, 100, 200, 300, 400]
# Speed doublings in all, lists 7 to 10 (the first six lists have only the opening six).
EARTH_SPEED_TOTAL = {6: 10, 7: 11, 8: 14, 9: 18}
# Last level of lists 3 to 10: between list 2's 5400 and list 1's 10000.
EARTH_LAST_LEVEL = {2: 6000, 3: 6500, 4: 7000, 5: 7500, 6: 8000, 7: 8500, 8: 9000, 9: 9500}
# Each list's closing reward on top of 2, 3 and 5.
EARTH_TOP_FACTORS = {6: [7], 7: [9], 9: [7, 9]}


def earth_list_1():
    p = 0
    rows = speed_rows(EARTH_OPENING_SPEED, p)
    # Early profit rows give 4 and 5; from 1100 they give 2, and 3 at every 500.
    for lv in range(500, 1001, 100):
        rows.append([lv, own(p), 4 if lv < 800 else 5])
    for lv in range(1100, 5001, 100):
        rows.append([lv, own(p), 3 if lv % 500 == 0 else 2])
    rows += [
        [5500, own(p), 3],
        [6000, own(p), 2],
        [6500, own(p), 3],
        [7000, own(p), 5],
        [7000, own(p), 3],  # a second milestone at the same level
        [7500, own(p), 2],
        [8000, own(p), 3],
        [9000, own(p), 3],
        [9999, own(p), 1.9999],
        [10000, own(p), 5],
    ]
    return rows


def earth_list_2():
    p = 1
    speed = speed_rows(EARTH_OPENING_SPEED, p)
    early = [lv for lv in range(125, 476, 25) if lv not in EARTH_OPENING_SPEED]
    levels = early + list(range(500, 3501, 50)) + list(range(3600, 5401, 100))
    # Its own generator's rewards: a jackpot at 1000, then 7777 and 777, and 30 and 50 last.
    own_rows = {1000: 7777777, 2000: 7777, 3000: 777, 5300: 30, 5400: 50}
    others = [c for c in range(0, 19, 2) if c != own(p)]
    profit = []
    turn = 0
    for lv in levels:
        if lv in own_rows:
            profit.append([lv, own(p), own_rows[lv]])
            continue
        if lv == 500:
            profit.append([lv, 10, 11])  # the sixth business gets a head start
        else:
            profit.append([lv, others[turn % len(others)], earth_list_2_factor(lv)])
        turn += 1
    return sort_rows(speed + profit)


def earth_list_2_factor(level):
    # Rewards for the other businesses grow with the level, from 2 to 30.
    for below, factor in ((500, 2), (1000, 3), (1500, 4), (2000, 5), (2500, 7), (3000, 9), (3500, 12),
                          (4000, 15), (4500, 20), (5000, 25)):
        if level < below:
            return factor
    return 30


def earth_list(p, count):
    """Lists 3 to 10: the opening speed doublings, late ones in lists 7 to 10, own profit rows."""
    speed_total = EARTH_SPEED_TOTAL.get(p, len(EARTH_OPENING_SPEED))
    late = speed_total - len(EARTH_OPENING_SPEED)
    profit_count = count - speed_total
    profit_levels = even_ladder(500, EARTH_LAST_LEVEL[p], profit_count, 25)
    late_levels = []
    if late:
        for lv in even_ladder(2100, 5000, late, 50):
            while lv in profit_levels:
                lv += 10 if lv < 3550 else -10
            late_levels.append(lv)
        assert 2100 <= min(late_levels) and max(late_levels) <= 5000
    pattern = [2, 2, 3, 2, 5]
    factors = [pattern[i % len(pattern)] for i in range(profit_count)]
    top = EARTH_TOP_FACTORS.get(p, [])
    for i, f in enumerate(top):
        factors[profit_count - len(top) + i] = f
    rows = speed_rows(EARTH_OPENING_SPEED, p) + speed_rows(late_levels, p)
    rows += [[lv, own(p), f] for lv, f in zip(profit_levels, factors)]
    return sort_rows(rows)


def earth_list_11():
    rows = [[lv, INVESTOR_MARKER_CODE, MARKER] for lv in (1, 101, 510, 2510, 4110, 5100)]
    rows += [[lv, 21, SPEED] for lv in EARTH_OPENING_SPEED]
    rows += [[lv, ALL, 2] for lv in list(range(500, 5001, 100)) + [666, 777, 1111, 2222, 3333]]
    rows = sort_rows(rows)
    # The 1110 diamonds come before the 1100 profit doubling.
    at = next(i for i, r in enumerate(rows) if r[0] == 1100)
    rows.insert(at, [1110, INVESTOR_MARKER_CODE, MARKER])
    return rows


def earth():
    lists = [earth_list_1(), earth_list_2()]
    lists += [earth_list(p, ROW_COUNTS["earth"][p]) for p in range(2, 10)]
    lists.append(earth_list_11())
    return lists


# ---- Moon ("Las Vegas") -----------------------------------------------------------------

MOON_LADDER = [10, 25, 50, 75, 100, 150, 200, 250, 300, 400, 500, 600, 700, 800, 900, 1000, 1250, 1500,
               1750, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 6000, 7000, 8000, 9000, 10000]


def spread(levels, n, keep=()):
    """n entries of levels spread from its first to its last, always including keep."""
    picks = sorted({round(i * (len(levels) - 1) / (n - 1)) for i in range(n)})
    for lv in keep:
        if levels.index(lv) not in picks:
            nearest = min((i for i in picks if levels[i] not in keep), key=lambda i: abs(i - levels.index(lv)))
            picks[picks.index(nearest)] = levels.index(lv)
    picks = sorted(picks)
    assert len(picks) == n, (n, picks)
    return [levels[i] for i in picks]


def moon_list_1():
    rows = [[10 * 2 ** i, 0, 3.5 + 0.5 * i] for i in range(9)]
    return rows + [[5120, 0, 999999999], [10000, 0, 3.5]]


def moon_list_2():
    levels = [10, 25, 50, 75, 100, 150, 200, 250, 300, 400, 500, 600, 700, 800, 900, 1000, 1250, 1500, 1750,
              2250, 2500, 3000, 3500, 4000, 5000, 6000]
    factor, factors = 1.5, []
    for i in range(len(levels)):
        factors.append(factor)
        factor += 0.5 if i >= len(levels) - 4 else 0.25  # the last steps are larger
    assert factors[-1] == 8.5
    rows = [[lv, 2, f] for lv, f in zip(levels, factors)]
    return sort_rows(rows + [[2000, 2, 999999999]])


def moon_list_3():
    levels = spread(MOON_LADDER, 28)
    # Every fourth row from the second rewards the sixth, seventh and tenth business in turn.
    others = [10, 12, 18]
    rows, own_rows, turn = [], 0, 0
    for i, lv in enumerate(levels):
        if i % 4 == 1 and turn < 6:
            rows.append([lv, others[turn % 3], 3])
            turn += 1
        else:
            rows.append([lv, 4, None])
            own_rows += 1
    own_factors = [3] * (own_rows - 7) + [33] * 6 + [3333]
    it = iter(own_factors)
    for r in rows:
        if r[2] is None:
            r[2] = next(it)
    return rows


def moon_own(p, factors, keep=()):
    levels = spread(MOON_LADDER, len(factors), keep)
    return [[lv, own(p), f] for lv, f in zip(levels, factors)]


def moon():
    c = ROW_COUNTS["moon"]
    lists = [moon_list_1(), moon_list_2(), moon_list_3()]
    lists.append(moon_own(3, [3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 21, 24, 28, 33, 40, 50, 64, 81, 100, 144]))
    lists.append(moon_own(4, [12, 25, 50, 100, 250, 777, 7777, 77777, 7777777]))
    lists.append(moon_own(5, [7] * 16 + [777] * 5))
    lists.append(moon_own(6, [5] * 9 + [88888888]))
    lists.append(moon_own(7, [8] * 14 + [888] * 3))
    list9 = moon_own(8, [3, 3, 33] * 9 + [3, 33], keep=(3500,))
    for r in list9:
        if r[0] == 3500:
            r[2] = 9876543210
    lists.append(list9)
    lists.append(moon_own(9, [75] * c[9]))
    speed_levels = [1, 10, 25, 50, 75, 100, 150, 200, 250, 300, 400, 500, 600, 700, 750, 800, 900, 1000, 1100, 1111]
    lists.append([[lv, 21, SPEED] for lv in speed_levels])
    return lists


# ---- Mars ("Chicago") -------------------------------------------------------------------

MARS_LAST_LEVEL = [56000, 50000, 30000, 40000, 10000, 35000, 30000, 15000, 5000]
MARS_FACTOR = [3, 3.33, 9, 5, 7, 6, 8, 50, 333]
MARS_SPEED = [6, 4, 0, 3, 2, 5, 1, 2, 0]


def mars_list(p, count):
    levels = ladder(25, MARS_LAST_LEVEL[p], count)
    if p == 2:
        # Two rows carry an odd code without doubling anything: profit rows that reach no one.
        for lv in (500, 1000):
            if lv not in levels:
                i = min(range(1, count - 1), key=lambda i: abs(levels[i] - lv))
                levels[i] = lv
        assert levels == sorted(set(levels)), levels
    speed_at = set(range(1, 1 + 3 * MARS_SPEED[p], 3))  # every third row from the second
    base = MARS_FACTOR[p]
    rows = []
    for i, lv in enumerate(levels):
        if i in speed_at:
            rows.append([lv, speed_code(p), SPEED])
        elif p == 2 and lv in (500, 1000):
            rows.append([lv, 5, 5])
        else:
            factor = base
            if p == 4 and i >= count // 2:
                factor = 666
            elif i % 25 == 24:
                factor = round(base * 10, 2)  # a larger reward now and then
            rows.append([lv, own(p), factor])
    if p != 4:
        rows[-1][2] = round(base * 100, 2)  # the list's last milestone pays most
    return rows


def mars():
    c = ROW_COUNTS["mars"]
    lists = [mars_list(p, c[p]) for p in range(9)]
    lists.append([[lv, 18, lv] for lv in (44, 55, 66, 77, 88, 99, 111, 222, 333, 444, 555, 1111, 2222)])
    speed_levels = [1, 10, 25, 50, 100, 150, 200, 300, 400, 500, 700, 900, 1100, 1300, 1500, 1800, 2100, 2500]
    lists.append([[lv, 19, SPEED] for lv in speed_levels])
    return lists


# ---- Event1 ("JapanEvent", "RussiaEvent") -----------------------------------------------

def event1():
    c = ROW_COUNTS["Event1"]
    event_ladder = [10, 25, 50, 100, 200, 300, 400]
    lists = []
    for p in range(10):
        levels = event_ladder[:c[p]]
        lists.append([[lv, own(p), 700 if i == len(levels) - 1 else 64] for i, lv in enumerate(levels)])
    rows = [[lv, 21, SPEED] for lv in (1, 5, 10, 20, 30, 40, 45)]
    rows += [[26, INVESTOR_MARKER_CODE, MARKER], [46, INVESTOR_MARKER_CODE, MARKER]]
    lists.append(sort_rows(rows))
    return lists


# ---- ChinaTown1 (the China Town event) ---------------------------------------------------

CHINA_LADDER = [10, 25, 50, 75, 100, 125, 150, 175, 200, 250, 300, 350, 400, 450, 500, 600, 700, 800, 900,
                1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000]
CHINA_LAST = {5: 2000, 6: 1000, 7: 1200, 8: 900, 9: 1600}
CHINA_BIG = [9, 25, 77, 99, 333, 777]


def china_pair_list(p):
    levels = [10, 20, 30, 40, 50, 75, 100, 150, 200, 300]
    own_factors = iter([199, 199, 199, 99, 99])
    rows = []
    for i, lv in enumerate(levels):
        if i % 2 == 0:
            rows.append([lv, own(p), next(own_factors)])
        else:
            rows.append([lv, own(p + 5), 1.2])  # the business five places further on
    return rows


def china_mixed_list(p, count):
    levels = spread([lv for lv in CHINA_LADDER if lv <= CHINA_LAST[p]], count, keep=(25, 100) if p == 5 else ())
    rows, big = [], 0
    for i, lv in enumerate(levels):
        kind = i % 3
        if p == 5 and lv == 25:
            kind = 1
        if p == 5 and lv == 100:
            rows.append([lv, speed_code(p), 0.83333333])  # an odd code that is no doubling
            continue
        if kind == 1:
            rows.append([lv, speed_code(p), SPEED])
        elif kind == 0:
            rows.append([lv, own(p), 1.2])
        else:
            rows.append([lv, own(p), CHINA_BIG[big % len(CHINA_BIG)]])
            big += 1
    last = rows[-1]
    if p == 5:
        last[1:] = [own(p), 333]
    elif last[2] == SPEED and last[1] == speed_code(p):
        last[1:] = [own(p), CHINA_BIG[-1]]
    return rows


def chinatown1():
    c = ROW_COUNTS["ChinaTown1"]
    lists = [china_pair_list(p) for p in range(4)]
    lists.append([[lv, 21, SPEED] for lv in range(5, 56, 5)])
    lists += [china_mixed_list(p, c[p]) for p in range(5, 10)]
    lists.append([[60, INVESTOR_MARKER_CODE, MARKER]])
    return lists


def main():
    families = {"earth": earth(), "moon": moon(), "mars": mars(), "Event1": event1(), "ChinaTown1": chinatown1()}
    out = {}
    total = 0
    for family, lists in families.items():
        assert [len(x) for x in lists] == ROW_COUNTS[family], (family, [len(x) for x in lists])
        for k, rows in enumerate(lists, start=1):
            for r in rows:
                assert float(r[0]).is_integer() and r[0] >= 0, (family, k, r)
                if isinstance(r[2], float) and r[2].is_integer():
                    r[2] = int(r[2])
            out[f"{family}Unlocks_{k}"] = rows
            total += len(rows)
    assert total == 1699, total

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "data", "milestones", "catalogue.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ["{"]
    keys = list(out)
    for n, key in enumerate(keys):
        lines.append(f'  "{key}": [')
        rows = out[key]
        for i, r in enumerate(rows):
            sep = "," if i < len(rows) - 1 else ""
            lines.append("    " + json.dumps(r) + sep)
        lines.append("  ]" + ("," if n < len(keys) - 1 else ""))
    lines.append("}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{path}: {total} rows in {len(keys)} lists")


if __name__ == "__main__":
    sys.exit(main())
