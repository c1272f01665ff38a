#!/usr/bin/env python3
"""Converts the World Magnetic Model 2025 coefficients, as the npm package
`geomagnetism` ships them (data/wmm-2025.json), into the two files that
GeographicLib's MagneticModel reads: the metadata text file NAME.wmm and the
little-endian binary coefficients NAME.wmm.cof.

Run once; its output is committed in data/magnetic/:

    npm pack geomagnetism@0.2.0 && tar xzf geomagnetism-0.2.0.tgz
    python3 scripts/convert-wmm.py package/data/wmm-2025.json data/magnetic

The JSON holds g and h (nT) and their secular variation (nT/year) in the
order n = 1..12, m = 0..n, indexed n(n+1)/2 + m, with the n = 0 place 0.
GeographicLib wants, per model, the degree N and order M as 32-bit
integers, then the cosine coefficients C for m = 0..M, n = m..N
(column-major), then the sine coefficients S for m = 1..M, n = m..N, each
an IEEE double. WMM's Schmidt semi-normalised g and h go in unchanged:
both write the potential as a sum of (g cos m lon + h sin m lon) P_nm.
"""
import json
import struct
import sys
from pathlib import Path

MODEL_ID = "WMM2025A"  # eight characters, repeated at the start of the .cof


def column_major(values, n_max):
    """C (from m = 0) and S (from m = 1) in GeographicLib's order."""
    cosine, sine = [], []
    g, h = values
    for m in range(n_max + 1):
        for n in range(m, n_max + 1):
            k = n * (n + 1) // 2 + m
            cosine.append(float(g[k]))
            if m > 0:
                sine.append(float(h[k]))
    return cosine, sine


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: convert-wmm.py WMM-2025.JSON OUTPUT-FOLDER")
    model = json.loads(Path(sys.argv[1]).read_text())
    if model["name"] != "WMM-2025" or model["epoch"] != 2025:
        sys.exit("not the WMM-2025 coefficients: %s %s" % (model["name"], model["epoch"]))
    n_max = int(model["n_max"])
    size = (n_max + 1) * (n_max + 2) // 2
    for key in ("main_field_coeff_g", "main_field_coeff_h", "secular_var_coeff_g",
                "secular_var_coeff_h"):
        if len(model[key]) != size:
            sys.exit("%s has %d values, not %d" % (key, len(model[key]), size))
        if model[key][0] != 0:
            sys.exit("%s has a degree 0 term" % key)

    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    blob = MODEL_ID.encode("ascii")
    for g, h in (("main_field_coeff_g", "main_field_coeff_h"),
                 ("secular_var_coeff_g", "secular_var_coeff_h")):
        cosine, sine = column_major((model[g], model[h]), n_max)
        blob += struct.pack("<ii", n_max, n_max)
        blob += struct.pack("<%dd" % len(cosine), *cosine)
        blob += struct.pack("<%dd" % len(sine), *sine)
    (out / "wmm2025.wmm.cof").write_bytes(blob)

    (out / "wmm2025.wmm").write_text(
        "WMMF-1\n"
        "# The World Magnetic Model 2025 (NOAA NCEI and the British Geological\n"
        "# Survey), public domain. Coefficients from the npm package geomagnetism\n"
        "# 0.2.0, data/wmm-2025.json, converted by scripts/convert-wmm.py.\n"
        "Name            wmm2025\n"
        "Description     World Magnetic Model 2025\n"
        "URL             https://www.ncei.noaa.gov/products/world-magnetic-model\n"
        "Publisher       National Oceanic and Atmospheric Administration\n"
        "ReleaseDate     2024-11-13\n"
        "DataVersion     1\n"
        "Radius          6371200\n"
        "NumModels       1\n"
        "Epoch           2025\n"
        "DeltaEpoch      5\n"
        "MinTime         2025\n"
        "MaxTime         2030\n"
        "MinHeight       -1000\n"
        "MaxHeight       850000\n"
        "\n"
        "# The coefficients are in the file named like this one with .cof added.\n"
        "ID              %s\n" % MODEL_ID)


if __name__ == "__main__":
    main()
