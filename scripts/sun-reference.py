#!/usr/bin/python3
"""Writes the Sun's reference positions and shadow times that the engine's
tests compare against, from ERFA (Debian's python3-erfa), an implementation
independent of the engine's: IAU 2006/2000A precession-nutation and the
Earth's ephemeris eraEpv00, where the engine sums a truncated VSOP87.

Run once; the output is committed:
    scripts/sun-reference.py tests/engine/data

The place is the apparent topocentric one: the Sun's direction from the site
(its heliocentric position, so parallax is in), annual and diurnal aberration
by the site's barycentric velocity, then the Earth's orientation. No
refraction: the elevation is geometric. UT1 = UTC; TT - UTC comes from ERFA's
own leap-second table (eraDat). Polar motion zero.
"""

import csv
import math
import os
import random
import sys

import erfa
import numpy as np

GEO_RADIUS_M = 42164.0e3


def sun_az_el(lat_deg, lon_deg, height_m, y, mo, d, h, mi, s):
    utc1, utc2 = erfa.dtf2d("UTC", y, mo, d, h, mi, s)
    astrom, _eo = erfa.apco13(utc1, utc2, 0.0, math.radians(lon_deg), math.radians(lat_deg),
                              height_m, 0.0, 0.0, 0.0, 0.0, 0.0, 0.55)
    sun = -astrom["eh"]  # from the site to the Sun, BCRS
    proper = erfa.ab(sun, astrom["v"], astrom["em"], astrom["bm1"])
    ri, di = erfa.c2s(erfa.rxp(astrom["bpn"], proper))
    aob, zob, _hob, _dob, _rob = erfa.atioq(ri, di, astrom)
    return math.degrees(aob) % 360.0, 90.0 - math.degrees(zob)


def sat_azimuth(lat_deg, lon_deg, height_m, sat_lon_deg):
    site = erfa.gd2gc(1, math.radians(lon_deg), math.radians(lat_deg), height_m)
    sat = np.array([GEO_RADIUS_M * math.cos(math.radians(sat_lon_deg)),
                    GEO_RADIUS_M * math.sin(math.radians(sat_lon_deg)), 0.0])
    d = sat - site
    la, lo = math.radians(lat_deg), math.radians(lon_deg)
    east = np.array([-math.sin(lo), math.cos(lo), 0.0])
    north = np.array([-math.sin(la) * math.cos(lo), -math.sin(la) * math.sin(lo), math.cos(la)])
    return math.degrees(math.atan2(d @ east, d @ north)) % 360.0


def wrapped(a):
    return (a + 180.0) % 360.0 - 180.0


def shadow_times(lat, lon, height, sat_lon, y, mo, d):
    """Every second of the day, to a millisecond, when the Sun's azimuth
    equals the satellite's with the Sun above the horizon. A reference
    only: it samples each minute, which suffices away from the tropics'
    noon, where the cases below do not go."""
    target = sat_azimuth(lat, lon, height, sat_lon)

    def at(t):
        hh, rest = divmod(t, 3600.0)
        mm, ss = divmod(rest, 60.0)
        return sun_az_el(lat, lon, height, y, mo, d, int(hh), int(mm), ss)

    found = []
    t0 = 0.0
    f0 = wrapped(at(t0)[0] - target)
    for k in range(1, 1441):
        t1 = k * 60.0
        if t1 >= 86400.0:
            t1 = 86399.999
        f1 = wrapped(at(t1)[0] - target)
        if f0 == 0.0 or (f0 < 0.0) != (f1 < 0.0):
            if abs(f1 - f0) < 90.0:  # not the jump opposite the satellite
                a, b, fa = t0, t1, f0
                while b - a > 1e-4:
                    m = 0.5 * (a + b)
                    fm = wrapped(at(m)[0] - target)
                    if (fa < 0.0) == (fm < 0.0):
                        a, fa = m, fm
                    else:
                        b = m
                t = 0.5 * (a + b)
                az, el = at(t)
                if el > 0.0:
                    found.append((t, el))
        t0, f0 = t1, f1
    return target, found


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "tests/engine/data"
    rng = random.Random(26)
    cases = [
        (40.0, -90.0, 0.0, (2026, 6, 21, 18, 0, 0)),
        # Either side of the last leap second, and the ends of the range.
        (51.5, -0.1167, 20.0, (2016, 12, 31, 23, 59, 59)),
        (51.5, -0.1167, 20.0, (2017, 1, 1, 0, 0, 0)),
        (-33.9, 18.4, 0.0, (1972, 1, 1, 0, 0, 0)),
        (64.1, -21.9, 50.0, (2100, 12, 31, 23, 59, 59)),
        (0.0, 0.0, 0.0, (2000, 3, 20, 12, 0, 0)),
    ]
    first = 2441317.5  # 1972-01-01
    last = 2488433.5   # 2101-01-01
    while len(cases) < 206:
        lat = math.degrees(math.asin(rng.uniform(-1.0, 1.0)))
        lon = rng.uniform(-180.0, 180.0)
        height = rng.choice([0.0, rng.uniform(-400.0, 5000.0)])
        jd = first + rng.uniform(0.0, last - first)
        y, mo, d, frac = erfa.jd2cal(jd, 0.0)
        sec = round(frac * 86400.0)
        if sec >= 86400:
            continue
        cases.append((round(lat, 4), round(lon, 4), round(height, 1),
                      (int(y), int(mo), int(d), sec // 3600, sec // 60 % 60, sec % 60)))

    with open(os.path.join(out_dir, "sun-positions.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["latitude", "longitude", "height_m", "utc", "azimuth", "elevation"])
        for lat, lon, height, (y, mo, d, h, mi, s) in cases:
            az, el = sun_az_el(lat, lon, height, y, mo, d, h, mi, s)
            w.writerow([lat, lon, height, f"{y:04d}-{mo:02d}-{d:02d}T{h:02d}:{mi:02d}:{s:02d}Z",
                        f"{az:.6f}", f"{el:.6f}"])

    shadow_cases = [
        (40.0, -90.0, 0.0, -101.0, (2026, 6, 21)),
        (40.0, -90.0, 0.0, -72.0, (2026, 6, 21)),
        (40.0, -90.0, 0.0, -90.0, (2026, 12, 21)),
        (-33.9, 18.4, 0.0, 0.0, (2031, 3, 1)),
        (60.0, 10.0, 300.0, -5.0, (1990, 12, 21)),
        (52.0, 5.0, 0.0, 28.2, (2090, 9, 23)),
        (40.0, -90.0, 0.0, -20.0, (2026, 12, 21)),  # east of the Sun's winter sunrise: none
        (15.0, 30.0, 0.0, 60.0, (2026, 6, 21)),  # the Sun stays north of the satellites: none
        (-40.0, 178.8, 0.0, 178.8, (2026, 9, 15)),  # two noons in one UTC day
    ]
    with open(os.path.join(out_dir, "sun-shadow-times.csv"), "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["latitude", "longitude", "height_m", "satellite", "date", "sat_azimuth",
                    "seconds", "sun_elevation"])
        for lat, lon, height, sat, (y, mo, d) in shadow_cases:
            target, found = shadow_times(lat, lon, height, sat, y, mo, d)
            for t, el in found or [(None, None)]:
                w.writerow([lat, lon, height, sat, f"{y:04d}-{mo:02d}-{d:02d}", f"{target:.6f}",
                            "" if t is None else f"{t:.3f}", "" if el is None else f"{el:.6f}"])


if __name__ == "__main__":
    main()
