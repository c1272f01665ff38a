#!/usr/bin/python3
"""Reads ostraven-cli outage --ics back with an independent parser, Debian's
python3-icalendar: one event per outage that --json gives, at its start and
end, with UIDs that differ from each other and stay the same from run to run.

    outage_ics.py OSTRAVEN_CLI

Exits 77 (skipped) where the parser is missing, except under CI.
"""

import datetime
import json
import os
import subprocess
import sys

try:
    import icalendar
except ImportError:
    if os.environ.get("CI") == "true":
        print("python3-icalendar is missing; CI needs it (deps/debian-packages.txt)")
        sys.exit(1)
    print("python3-icalendar is missing: skipped")
    sys.exit(77)

CLI = sys.argv[1]
CASES = [
    ["40N", "90W", "101W", "72W", "--diameter", "1.2", "--frequency", "12", "--year", "2027"],
    ["33:54S", "18:25E", "20E", "--beamwidth", "2.2", "--year", "2031", "--height", "1500"],
    ["1.3", "103.8", "105.5", "--diameter", "0.6", "--frequency", "12", "--year", "2026"],
]


def run(args):
    done = subprocess.run([CLI, "outage", *args], capture_output=True, check=False)
    if done.returncode != 0:
        sys.exit(f"outage {' '.join(args)}: exit {done.returncode}: {done.stderr!r}")
    return done.stdout


def instant(text):
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ").replace(
        tzinfo=datetime.timezone.utc)


failures = 0
for case in CASES:
    expected = []
    for satellite in json.loads(run(case + ["--json"])):
        expected += [(instant(o["start"]), instant(o["end"])) for o in satellite["outages"]]
    raw = run(case + ["--ics"])
    calendar = icalendar.Calendar.from_ical(raw.decode("utf-8"))
    events = [c for c in calendar.walk() if c.name == "VEVENT"]
    got = [(e.decoded("DTSTART"), e.decoded("DTEND")) for e in events]
    uids = [str(e["UID"]) for e in events]
    problems = []
    if not expected:
        problems.append("no outages at all")
    if sorted(got) != sorted(expected):
        problems.append(f"{len(got)} events, {len(expected)} outages, or their times differ")
    if len(set(uids)) != len(uids):
        problems.append("two events share a UID")
    if any(not str(e["SUMMARY"]).startswith("Sun outage: satellite at ") for e in events):
        problems.append("a summary is not the event's")
    if any("\u00b0 apart" not in str(e["DESCRIPTION"]) for e in events):
        problems.append("a description lost its text in folding")
    if run(case + ["--ics"]) != raw:
        problems.append("a second run wrote another file")
    if calendar.get("VERSION") != "2.0":
        problems.append("no VERSION:2.0")
    for problem in problems:
        print(f"outage {' '.join(case)}: {problem}")
    failures += len(problems)
    print(f"outage {' '.join(case)}: {len(events)} events")

sys.exit(1 if failures else 0)
