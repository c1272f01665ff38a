#!/usr/bin/python3
"""Writes the reference fits through three to eight readings that the
engine's tests compare against, computed apart from the engine: each
satellite's angle off the site's meridian plane from the closed form of the
spherical geometry (mpmath, 40 digits), where the engine builds a site frame
and projects in doubles; the least-squares lines in exact fractions.

Run once; the output is committed:
    scripts/fit-reference.py tests/engine/data

The geometry: a site at latitude phi, longitude lam on a sphere of radius
3960 miles, a satellite at longitude lon on the orbit of radius 26242 miles.
The line of sight's east component is R sin(lon - lam), its length
sqrt(R^2 + r^2 - 2 R r cos(phi) cos(lon - lam)); the angle off the meridian
is the arcsine of their ratio, toward the equator's east (so negated south
of the equator). Degrees become radians with pi as 3.141593, and the angle
becomes tenths of a degree with 180 x 3.183098510851024, as the form's
solver takes them.

Two files:
  fit-cases.csv      one row per case: the site, the readings, the three
                     integers (offset "ERROR" when out of range), their
                     unrounded values, the status and the satellite named
  fit-readings.csv   one row per reading: its working azimuth, the fitted
                     count, and the line through the others' prediction
                     and differences
"""

import csv
import os
import random
import sys
from fractions import Fraction

import mpmath

mpmath.mp.dps = 40

EARTH_MILES = 3960
ORBIT_MILES = 26242
PI = mpmath.mpf("3.141593")
# The double nearest 10 / 3.141593, as the solver holds it.
TENTHS_PER_DEGREE_RAD = Fraction(3.183098510851024)
TOLERANCE_SHOWN = 0.5


def radians(degrees):
    return mpmath.mpf(degrees) * PI / 180


def working_azimuth(site_lat, site_lon, sat_lon):
    phi = radians(site_lat)
    delta = radians(sat_lon) - radians(site_lon)
    r, big = EARTH_MILES, ORBIT_MILES
    east = big * mpmath.sin(delta)
    length = mpmath.sqrt(big * big + r * r - 2 * big * r * mpmath.cos(phi) * mpmath.cos(delta))
    angle = mpmath.asin(east / length)
    if site_lat < 0:
        angle = -angle
    return Fraction(mpmath.nstr(angle, 35)) * 180 * TENTHS_PER_DEGREE_RAD


def elevation_deg(site_lat, site_lon, sat_lon):
    phi = radians(site_lat)
    delta = radians(sat_lon) - radians(site_lon)
    c = mpmath.cos(phi) * mpmath.cos(delta)
    return float(mpmath.degrees(mpmath.atan2(c - mpmath.mpf(EARTH_MILES) / ORBIT_MILES,
                                             mpmath.sqrt(1 - c * c))))


def least_squares(points):
    """(offset, counts per tenth) of the line of count on azimuth."""
    n = len(points)
    mean_x = sum(x for x, _ in points) / n
    mean_y = Fraction(sum(y for _, y in points), n)
    sxx = sum((x - mean_x) ** 2 for x, _ in points)
    sxy = sum((x - mean_x) * (y - mean_y) for x, y in points)
    slope = sxy / sxx
    return mean_y - slope * mean_x, slope


def round_half_away(x):
    """Half away from zero, as the controllers' tooling rounds."""
    whole = (abs(x) + Fraction(1, 2)).__floor__()
    return whole if x >= 0 else -whole


def shown(x):
    return float(format(float(x), ".2f"))


def fit_case(name, site_lat, site_lon, sats):
    azimuths = [working_azimuth(site_lat, site_lon, lon) for lon, _ in sats]
    points = list(zip(azimuths, [c for _, c in sats]))
    offset, per_tenth = least_squares(points)
    slope = per_tenth * 100
    constant = abs(per_tenth) * 180 * TENTHS_PER_DEGREE_RAD
    scale = round_half_away(abs(slope))
    o = round_half_away(offset)
    offset_text = "ERROR" if abs(o) >= 32767 else str(o + 65536 if o < 0 else o)
    const = round_half_away(constant)

    readings = []
    for i, (x, count) in enumerate(points):
        fitted = offset + per_tenth * x
        others = points[:i] + points[i + 1:]
        o_offset, o_per_tenth = least_squares(others)
        predicted = o_offset + o_per_tenth * x
        counts = count - round_half_away(predicted)
        degrees = Fraction(counts) / (o_per_tenth * 10)
        readings.append((i + 1, x, fitted, predicted, counts, degrees))

    if scale >= 2**31 or const >= 2**31:
        status = "negative_value"
    elif offset_text == "ERROR":
        status = "offset_error"
    else:
        status = "ok"
    worst = 0
    if status == "ok":
        # The one named: of three, the furthest off the others' line; of
        # more, the largest residual over sqrt(1 - leverage).
        n = len(points)
        mean_x = sum(azimuths) / n
        sxx = sum((x - mean_x) ** 2 for x in azimuths)
        best = None
        for number, x, fitted, predicted, counts, degrees in readings:
            if abs(shown(degrees)) <= TOLERANCE_SHOWN:
                continue
            if n == 3:
                score = abs(float(degrees))
            else:
                spread = 1 - (Fraction(1, n) + (x - mean_x) ** 2 / sxx)
                score = float(abs(points[number - 1][1] - fitted)) / float(spread) ** 0.5
            if best is None or score > best:
                best, worst = score, number
        if worst:
            status = "poor_fit"
    row = [name, repr(site_lat), repr(site_lon),
           ";".join(f"{lon!r}:{count}" for lon, count in sats),
           scale, offset_text, const, f"{float(offset):.9f}", f"{float(slope):.9f}",
           f"{float(constant):.9f}", status, worst]
    return row, [[name, number, f"{float(x):.12f}", f"{float(fitted):.9f}",
                  f"{float(predicted):.9f}", counts, f"{float(degrees):.9f}"]
                 for number, x, fitted, predicted, counts, degrees in readings]


def random_case(rng, index):
    while True:
        lat = round(rng.uniform(-65, 65), 4)
        lon = round(rng.uniform(-180, 180), 4)
        n = 3 + index % 6
        sats = sorted({round(lon + rng.uniform(-60, 60), 3) for _ in range(n)})
        sats = [round(((s + 180) % 360) - 180, 3) for s in sats]
        if len(sats) < n or any(elevation_deg(lat, lon, s) < 5 for s in sats):
            continue
        base = rng.uniform(6000, 30000) if index % 5 else rng.uniform(34000, 50000)
        per_tenth = rng.choice([-1, 1]) * rng.uniform(0.8, 6.0)
        kind = index % 4
        counts = []
        for s in sats:
            x = float(working_azimuth(lat, lon, s))
            counts.append(base + per_tenth * x + rng.uniform(-3, 3))
        if kind == 3:
            # One reading peaked on the wrong place: a degree and more off.
            bad = rng.randrange(n)
            counts[bad] += rng.choice([-1, 1]) * rng.uniform(1.0, 2.0) * abs(per_tenth) * 10
        counts = [int(round(c)) for c in counts]
        if all(40 <= c <= 65000 for c in counts):
            return [lat, lon, list(zip(sats, counts))]


FIXED_CASES = [
    # The first worked case with two more satellites on its line.
    ["WorkedCaseAndTwoMore", 40.0, -90.0, [(-101.0, 30000), (-72.0, 34000), (-87.0, 31950),
                                           (-80.0, 32930)]],
    # A southern site, three readings.
    ["SouthernThree", -33.5, 151.0, [(156.0, 30000), (140.0, 34000), (148.0, 31900)]],
    # Steep counts: the offset out of range.
    ["OffsetOutOfRange", 40.0, -90.0, [(-100.0, 1000), (-101.0, 40000), (-100.5, 20500)]],
    # Eight readings, one of them at the edge peaked 1.5 degrees off.
    ["EightOneOffAtTheEdge", 51.5, -0.1167, [(-30.0, 20410), (-25.0, 21140), (-20.0, 21905),
                                             (-15.0, 22700), (-10.0, 23510), (-5.0, 24350),
                                             (0.0, 25200), (9.0, 26900)]],
]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "tests/engine/data"
    rng = random.Random(34)
    cases = list(FIXED_CASES)
    for i in range(120):
        cases.append([f"Random{i + 1:03d}"] + random_case(rng, i))
    with open(os.path.join(out_dir, "fit-cases.csv"), "w", newline="") as f_cases, \
            open(os.path.join(out_dir, "fit-readings.csv"), "w", newline="") as f_readings:
        cases_csv = csv.writer(f_cases, lineterminator="\n")
        readings_csv = csv.writer(f_readings, lineterminator="\n")
        cases_csv.writerow(["name", "site_lat", "site_lon", "readings", "scale_factor", "offset",
                            "constant", "offset_raw", "slope_raw", "constant_raw", "status",
                            "named"])
        readings_csv.writerow(["name", "satellite", "working_azimuth", "fitted_count",
                               "others_predicted", "others_counts", "others_degrees"])
        for name, lat, lon, sats in cases:
            row, rows = fit_case(name, lat, lon, sats)
            cases_csv.writerow(row)
            readings_csv.writerows(rows)


if __name__ == "__main__":
    main()
