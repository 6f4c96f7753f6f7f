#!/usr/bin/env python3
"""The iCalendar export of the real program, read by an independent parser
(python3-icalendar) and imported into a real calendar program (khal), each
in a home and configuration of the test's own.

Usage: ics_calendar_test.py PROGRAM ICAL_MODULE
Exit 77 (skipped) when the parser or khal is not installed.
"""
import datetime as dt
import os
import shutil
import struct
import subprocess
import sys
import tempfile

try:
    import icalendar
except ImportError:
    print("python3-icalendar is not installed: skipped")
    sys.exit(77)
if not shutil.which("khal"):
    print("khal is not installed: skipped")
    sys.exit(77)

PROGRAM, MODULE = sys.argv[1], sys.argv[2]
TODAY = dt.date(2026, 3, 10)  # a Tuesday of a common year, before a leap year's turn
FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL:", what)


def record(month, day, warn, event, repeat="  ", ann=0):
    text = event.encode("cp1252")
    assert len(text) <= 30, event
    return struct.pack("<hhhh", 0, month, day, warn) + text.ljust(30, b" ") + repeat.encode() + struct.pack("<h", ann)


EURO_TEXT = "Ærø; €€€€€€€€€€€€€€€€€€ Jürgen"  # 30 characters, more than 75 octets as a line
# event text -> (record, first date, rule, BYYEARDAY, alarm days before, description)
REMINDERS = {
    "Dentist": (record(3, 10, 0, "Dentist"), TODAY, "YEARLY", None, 1, None),
    "Mélanie's birthday": (record(3, 15, 7, "Mélanie's birthday", "A ", 1951),
                           dt.date(2026, 3, 15), "YEARLY", None, 6, "since 1951"),
    "Gym": (record(3, 3, 3, "Gym", "W "), TODAY, "WEEKLY", None, 2, None),
    "Rent": (record(3, 5, 5, "Rent", "M "), dt.date(2026, 4, 5), "MONTHLY", None, 4, None),
    "Pills": (record(1, 2, 0, "Pills", "D "), TODAY, "DAILY", None, 0, None),
    "Leap day": (record(2, 29, 2, "Leap day", "A "), dt.date(2027, 3, 1), "YEARLY", 60, 1, None),
    "Christmas — €": (record(12, 25, 10, "Christmas — €"), dt.date(2026, 12, 25), "YEARLY", None, 9, None),
    "Café, Crème; Brûlée": (record(6, 1, 400, "Café, Crème; Brûlée"), dt.date(2026, 6, 1), "YEARLY", None, 399, None),
    EURO_TEXT: (record(9, 30, 0, EURO_TEXT, "A ", 2020), dt.date(2026, 9, 30), "YEARLY", None, 1, "since 2020"),
}


def occurrences(first, rule, year_day, until):
    """Every date of the reminder from first to until, as the rule repeats it."""
    out = []
    if rule == "DAILY":
        d = first
        while d <= until:
            out.append(d)
            d += dt.timedelta(days=1)
    elif rule == "WEEKLY":
        d = first
        while d <= until:
            out.append(d)
            d += dt.timedelta(days=7)
    elif rule == "MONTHLY":
        y, m = first.year, first.month
        while True:
            try:
                d = dt.date(y, m, first.day)
            except ValueError:
                d = None
            if d and d > until:
                break
            if d:
                out.append(d)
            y, m = (y + 1, 1) if m == 12 else (y, m + 1)
    else:
        for y in range(first.year, until.year + 1):
            if year_day:
                d = dt.date(y, 1, 1) + dt.timedelta(days=year_day - 1)
            else:
                d = dt.date(y, first.month, first.day)
            if first <= d <= until:
                out.append(d)
    return out


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, **kwargs)


with tempfile.TemporaryDirectory(prefix="tolvek-ics-") as tmp:
    folder = os.path.join(tmp, "program")
    os.mkdir(folder)
    for path in (PROGRAM, MODULE):
        shutil.copy2(path, folder)
    data = b"".join(r[0] for r in REMINDERS.values())
    data_path = os.path.join(folder, "Tolvek.Dat")
    with open(data_path, "wb") as f:
        f.write(data)
    no_display = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    no_display["HOME"] = tmp

    # --- the export, without a display ---
    ics_path = os.path.join(tmp, "tolvek.ics")
    p = run([os.path.join(folder, "tolvek"), "--export-ics", ics_path, "--date", TODAY.isoformat()], env=no_display)
    check(p.returncode == 0 and p.stderr == "", f"export: exit {p.returncode}, {p.stderr!r}")
    with open(data_path, "rb") as f:
        check(f.read() == data, "the data file is unchanged")
    raw = open(ics_path, "rb").read()
    check(all(len(line) <= 75 for line in raw.split(b"\r\n")), "lines folded at 75 octets")
    check(b"\r\n " in raw, "the long summary is folded")

    # --- an independent parser ---
    calendar = icalendar.Calendar.from_ical(raw)
    events = {str(e["SUMMARY"]): e for e in calendar.walk("VEVENT")}
    check(sorted(events) == sorted(REMINDERS), f"one event per reminder: {sorted(events)}")
    uids = [str(e["UID"]) for e in calendar.walk("VEVENT")]
    check(len(set(uids)) == len(uids), "UIDs differ")
    for name, (_, first, rule, year_day, alarm, description) in REMINDERS.items():
        e = events.get(name)
        if e is None:
            continue
        start = e["DTSTART"].dt
        check(start == first and not isinstance(start, dt.datetime), f"{name}: all-day from {first}, got {start!r}")
        check(e["DTEND"].dt == first + dt.timedelta(days=1), f"{name}: one day long")
        rrule = e["RRULE"]
        check(rrule["FREQ"] == [rule], f"{name}: {rule}, got {rrule.to_ical()}")
        check(rrule.get("BYYEARDAY") == ([year_day] if year_day else None), f"{name}: by year day {year_day}")
        check(str(e.get("DESCRIPTION", "")) == (description or ""), f"{name}: description {description!r}")
        alarms = e.walk("VALARM")
        check(len(alarms) == 1, f"{name}: one alarm")
        if alarms:
            check(alarms[0]["TRIGGER"].dt == -dt.timedelta(days=alarm), f"{name}: alarm {alarm} days before, "
                  f"got {alarms[0]['TRIGGER'].dt!r}")
            check(str(alarms[0]["ACTION"]) == "DISPLAY", f"{name}: a displayed alarm")

    # --- a real calendar program, in a home of the test's own ---
    home = os.path.join(tmp, "home")
    store = os.path.join(tmp, "calendar")
    os.makedirs(store)
    config = os.path.join(tmp, "khal.conf")
    with open(config, "w") as f:
        f.write(f"""[calendars]
[[tolvek]]
path = {store}
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
[default]
default_calendar = tolvek
""")
    khal_env = {"PATH": os.environ["PATH"], "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_DATA_HOME": os.path.join(home, ".local/share"), "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TZ": "UTC"}

    def khal(*args):
        p = run(["khal", "-c", config, *args], env=khal_env)
        check(p.returncode == 0, f"khal {' '.join(args)}: exit {p.returncode}: {p.stderr}")
        return p.stdout

    def listed(start, end):
        out = khal("list", "--day-format", "", "--format", "{start-date}|{title}|{alarm-symbol}|{description}",
                   start.isoformat(), end.isoformat())
        return [line.split("|") for line in out.splitlines() if line]

    def expected(start, end):
        return sorted((d.isoformat(), name) for name, (_, first, rule, year_day, *_rest) in REMINDERS.items()
                      for d in occurrences(first, rule, year_day, end) if d >= start)

    year_end = TODAY + dt.timedelta(days=364)
    khal("import", "--batch", "-a", "tolvek", ics_path)
    rows = listed(TODAY, year_end)
    got = sorted((r[0], r[1]) for r in rows)
    want = expected(TODAY, year_end)
    check(got == want, "khal lists each reminder on its dates over the next year: "
          f"missing {sorted(set(want) - set(got))[:8]}, extra {sorted(set(got) - set(want))[:8]}")
    check(all(r[2].strip() for r in rows), "khal knows every event's alarm")
    check(any(r[1] == EURO_TEXT and r[3] == "since 2020" for r in rows), "accents, euro sign and description intact")
    check(any(r[0] == "2028-02-29" and r[1] == "Leap day" for r in listed(dt.date(2028, 2, 28), dt.date(2028, 3, 1))),
          "29 February in the leap year")

    # A week later the repeating reminders have moved on; a second export
    # imported over the first updates its events rather than adding them.
    later = TODAY + dt.timedelta(days=7)
    p = run([os.path.join(folder, "tolvek"), "--export-ics", ics_path, "--date", later.isoformat()], env=no_display)
    check(p.returncode == 0, "second export")
    khal("import", "--batch", "-a", "tolvek", ics_path)
    check(len(os.listdir(store)) == len(REMINDERS), f"still one event per reminder: {len(os.listdir(store))}")
    rows = listed(later, later + dt.timedelta(days=60))
    pairs = [(r[0], r[1]) for r in rows]
    check(len(pairs) == len(set(pairs)), "no reminder twice on a day after the second import")

if FAILURES:
    print(f"{len(FAILURES)} check(s) failed")
    sys.exit(1)
print("iCalendar export: parsed and imported as documented")
