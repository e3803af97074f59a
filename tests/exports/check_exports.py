#!/usr/bin/env python3
"""Reads back every export of a library and compares each value with `runs --json`.

    check_exports.py CLI LIBRARY WORKDIR [--gnumeric]

The readers are none of ours: Python's csv module for the CSV files, openpyxl and zipfile
for the workbook, and with --gnumeric Gnumeric's ssconvert, opening the spreadsheet CSV and
the workbook under Japanese and German locales as a double-click would. Exit status 0 when
everything came back, 1 with the differences otherwise.
"""
import csv
import datetime
import io
import json
import math
import os
import re
import pathlib
import subprocess
import sys
import warnings
import zipfile

import openpyxl

RUN_COLUMNS = ["path", "pathBytes", "downloaded", "carId", "lapCount", "targetTime",
               "raceMinutes", "best", "worst", "average", "median", "spread", "consistency",
               "memo", "suspectLaps", "corrections", "bestThree", "bestThreeStart", "paceTrend",
               "timeGuessed", "versions", "memosDiffer", "correctionConflicts", "error",
               "errorCode"]
# A CSV of runs adds the car's name, then a column per setup note key (none in these libraries).
CSV_COLUMNS = RUN_COLUMNS + ["carName"]
LAP_COLUMNS = ["path", "downloaded", "carId", "lap", "seconds", "time", "flag"]
# Locale, field separator, decimal mark: what a spreadsheet there expects.
LOCALES = [("ja_JP.UTF-8", ",", "."), ("en_US.UTF-8", ",", "."), ("de_DE.UTF-8", ";", ","),
           ("fr_FR.UTF-8", ";", ","), ("C", ",", ".")]
NUMBER_KEYS = {"carId", "lapCount", "targetTime", "raceMinutes", "best", "worst", "average",
               "median", "spread", "consistency", "suspectLaps", "corrections", "bestThree",
               "bestThreeStart", "paceTrend", "correctionConflicts"}

problems = []

# A workbook holds numbers to 16 significant digits (spreadsheets compute with 15); CSV files
# hold the shortest text that reads back the very same double.
def close(a, b):
    return math.isclose(float(a), float(b), rel_tol=1e-15, abs_tol=0.0)


# Characters XML cannot hold, and a literal "_x", are escaped in a workbook as the Office Open
# XML standard says (_x000D_); Excel decodes them, openpyxl and Gnumeric leave it to the reader.
def ooxml_text(value):
    if not isinstance(value, str):
        return value
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)


def problem(text):
    if len(problems) < 40:
        problems.append(text)


def run(cli, args, lang="C.UTF-8"):
    env = dict(os.environ)
    for name in ("LC_ALL", "LC_MESSAGES", "LC_NUMERIC"):
        env.pop(name, None)
    env["LANG"] = lang
    done = subprocess.run([cli] + args, env=env, capture_output=True, timeout=300)
    if done.returncode != 0:
        raise SystemExit("%s %s: exit %d\n%s" % (cli, " ".join(args), done.returncode,
                                                   done.stderr.decode(errors="replace")))
    return done.stdout


def expected_text(run_json, key):
    """A JSON value as the plain CSV writes it, or None for a number (compared as one)."""
    value = run_json.get(key)
    if value is None:
        return ""
    if isinstance(value, bool):
        return "true" if value else "false"
    if key == "versions":
        return "\n".join(v["path"] for v in value)
    if isinstance(value, (int, float)):
        return None
    return value


def same_number(cell, value, decimal="."):
    try:
        return float(cell.replace(decimal, ".")) == float(value)
    except ValueError:
        return False


def check_run_cells(where, run_json, cells, decimal=".", spreadsheet=False):
    for key in RUN_COLUMNS:
        cell = cells.get(key)
        if cell is None:
            problem("%s: no column %s" % (where, key))
            continue
        value = run_json.get(key)
        if key in NUMBER_KEYS and isinstance(value, (int, float)) and not isinstance(value, bool):
            if not same_number(cell, value, decimal):
                problem("%s %s: %r, not %r" % (where, key, cell, value))
            continue
        want = expected_text(run_json, key)
        if spreadsheet:
            if key == "downloaded" and want:
                want = want.replace("T", " ")
            if want and want[0] in "=+-@\t\r'":
                want = "'" + want
        if cell != want:
            problem("%s %s: %r, not %r" % (where, key, cell, want))


def check_plain_csv(cli, library, listing):
    raw = run(cli, ["runs", "--library", library, "--csv"])
    if raw.startswith(b"\xef\xbb\xbf"):
        problem("plain CSV starts with a byte-order mark")
    rows = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline="")))
    if rows[0] != CSV_COLUMNS:
        problem("plain CSV header %r" % rows[0])
    if len(rows) - 1 != len(listing):
        problem("plain CSV has %d rows for %d runs" % (len(rows) - 1, len(listing)))
    for i, (row, run_json) in enumerate(zip(rows[1:], listing)):
        if len(row) != len(CSV_COLUMNS):
            problem("plain CSV row %d has %d fields" % (i + 1, len(row)))
        check_run_cells("plain CSV row %d" % (i + 1), run_json, dict(zip(rows[0], row)))
    return rows


def shown_laps(cli, library, run_json):
    shown = json.loads(run(cli, ["show", "--json", os.path.join(library, run_json["path"])]))
    return shown["run"]["laps"]


def check_laps_csv(cli, library, listing):
    raw = run(cli, ["runs", "--library", library, "--csv", "--laps"])
    rows = list(csv.reader(io.StringIO(raw.decode("utf-8"), newline="")))
    if rows[0] != LAP_COLUMNS:
        problem("laps CSV header %r" % rows[0])
    by_path = {}
    for row in rows[1:]:
        cells = dict(zip(LAP_COLUMNS, row))
        by_path.setdefault(cells["path"], []).append(cells)
    corrected_runs = 0
    for run_json in listing:
        if "error" in run_json or "pathBytes" in run_json:
            if run_json["path"] in by_path and "error" in run_json:
                problem("laps CSV lists laps of unreadable %s" % run_json["path"])
            continue
        laps = by_path.get(run_json["path"], [])
        shown = shown_laps(cli, library, run_json)
        if len(laps) != len(shown):
            problem("%s: %d lap rows, the run shows %d" % (run_json["path"], len(laps), len(shown)))
            continue
        flags = 0
        for cells, lap in zip(laps, shown):
            where = "%s lap %s" % (run_json["path"], cells["lap"])
            if int(cells["lap"]) != lap["lap"] or float(cells["seconds"]) != lap["seconds"]:
                problem("%s: %r, shown %r" % (where, cells, lap))
            if cells["time"] != lap["text"]:
                problem("%s: time %r, shown %r" % (where, cells["time"], lap["text"]))
            if cells["downloaded"] != run_json["downloaded"] or \
                    int(cells["carId"]) != run_json["carId"]:
                problem("%s: run fields %r" % (where, cells))
            if lap["suspect"] is not None and cells["flag"] != lap["suspect"]:
                problem("%s: flag %r, suspect %r" % (where, cells["flag"], lap["suspect"]))
            if lap["suspect"] is None and cells["flag"] not in ("", "corrected"):
                problem("%s: flag %r on a lap not suspect" % (where, cells["flag"]))
            flags += cells["flag"] == "corrected"
        corrected_runs += flags > 0
        if flags > 0 and run_json["corrections"] == 0:
            problem("%s: corrected laps in a run without corrections" % run_json["path"])
    if not corrected_runs and any(r.get("corrections") for r in listing):
        problem("laps CSV marks no lap corrected, though runs were corrected")


def spreadsheet_csv(cli, library, lang):
    return run(cli, ["runs", "--library", library, "--csv", "--excel"], lang)


def check_spreadsheet_csv(cli, library, listing):
    for lang, separator, decimal in LOCALES:
        raw = spreadsheet_csv(cli, library, lang)
        if not raw.startswith(b"\xef\xbb\xbf"):
            problem("%s: no byte-order mark" % lang)
        text = raw.decode("utf-8-sig")
        rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=separator))
        if rows[0] != CSV_COLUMNS:
            problem("%s: header %r" % (lang, rows[0][:3]))
            continue
        # Every record ends in CRLF: the file's line ends outside quotes.
        records = text.count("\r\n") - sum(r.count("\r\n") for row in rows for r in row)
        if records != len(rows):
            problem("%s: %d CRLF record ends for %d records" % (lang, records, len(rows)))
        for i, (row, run_json) in enumerate(zip(rows[1:], listing)):
            check_run_cells("%s row %d" % (lang, i + 1), run_json, dict(zip(rows[0], row)),
                            decimal, spreadsheet=True)


def iso(value):
    return value.isoformat() if isinstance(value, datetime.datetime) else value


def check_workbook(cli, library, listing, path):
    run(cli, ["runs", "--library", library, "--xlsx", path])
    with warnings.catch_warnings():
        # libxlsxwriter's files name no default style, which openpyxl mentions.
        warnings.simplefilter("ignore")
        book = openpyxl.load_workbook(path)
    if book.sheetnames[:2] != ["Runs", "Laps"]:
        problem("workbook sheets %r" % book.sheetnames)
    rows = list(book["Runs"].iter_rows(values_only=True))
    if list(rows[0]) != RUN_COLUMNS:
        problem("workbook Runs header %r" % (rows[0],))
    if len(rows) - 1 != len(listing):
        problem("workbook has %d runs for %d" % (len(rows) - 1, len(listing)))
    for i, (row, run_json) in enumerate(zip(rows[1:], listing)):
        cells = dict(zip(RUN_COLUMNS, row))
        for key in RUN_COLUMNS:
            value, want = ooxml_text(cells[key]), run_json.get(key)
            where = "workbook row %d %s" % (i + 1, key)
            if key == "downloaded" and want is not None:
                if not isinstance(value, datetime.datetime) or value.isoformat() != want:
                    problem("%s: %r, not the date %s" % (where, value, want))
            elif key == "versions":
                if (value or "") != "\n".join(v["path"] for v in want or []):
                    problem("%s: %r" % (where, value))
            elif isinstance(want, bool):
                if value is not want:
                    problem("%s: %r, not %r" % (where, value, want))
            elif isinstance(want, (int, float)):
                if not isinstance(value, (int, float)) or not close(value, want):
                    problem("%s: %r, not the number %r" % (where, value, want))
            elif (value if value is not None else None) != (want if want != "" else None):
                problem("%s: %r, not %r" % (where, value, want))
    laps = list(book["Laps"].iter_rows(values_only=True))
    if list(laps[0]) != LAP_COLUMNS:
        problem("workbook Laps header %r" % (laps[0],))
    plain = list(csv.reader(io.StringIO(
        run(cli, ["runs", "--library", library, "--csv", "--laps"]).decode("utf-8"), newline="")))
    if len(plain) != len(laps):
        problem("workbook has %d lap rows, the CSV %d" % (len(laps), len(plain)))
    for row, cells in zip(laps[1:], plain[1:]):
        run_path, downloaded, car, lap, seconds, duration, flag = row
        if (ooxml_text(run_path), iso(downloaded), car, lap, seconds, flag or "") != (
                cells[0], cells[1], float(cells[2]), float(cells[3]), float(cells[4]), cells[6]):
            problem("workbook lap %r, CSV %r" % (row, cells))
        if not isinstance(duration, datetime.timedelta) or \
                abs(duration.total_seconds() - float(cells[4])) > 1e-6:
            problem("workbook lap duration %r for %s s" % (duration, cells[4]))
    # A chart per car with laps, as the sheet of charts holds them.
    cars = {r["carId"] for r in listing if "error" not in r and r.get("best") is not None}
    with zipfile.ZipFile(path) as z:
        charts = [n for n in z.namelist() if n.startswith("xl/charts/chart")]
    if len(charts) != len(cars):
        problem("workbook has %d charts for %d cars" % (len(charts), len(cars)))


def ssconvert(lang, source, target, *options):
    env = dict(os.environ, LANG=lang, LC_ALL=lang)
    done = subprocess.run(["ssconvert", *options, source, target], env=env,
                          capture_output=True, timeout=300)
    if done.returncode != 0:
        raise SystemExit("ssconvert %s: %s" % (source, done.stderr.decode(errors="replace")))


def check_gnumeric(cli, library, listing, work, workbook):
    """Gnumeric opens the spreadsheet CSV of its locale with numbers as numbers and dates as
    dates, and reads the workbook's values."""
    for lang in ("ja_JP.UTF-8", "de_DE.UTF-8"):
        source = os.path.join(work, "season-%s.csv" % lang[:5])
        with open(source, "wb") as f:
            f.write(spreadsheet_csv(cli, library, lang))
        opened = os.path.join(work, "opened-%s.xlsx" % lang[:5])
        ssconvert(lang, source, opened)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            rows = list(openpyxl.load_workbook(opened).active.iter_rows(values_only=True))
        if list(rows[0]) != CSV_COLUMNS:
            problem("Gnumeric %s: header %r" % (lang, rows[0][:4]))
            continue
        for i, (row, run_json) in enumerate(zip(rows[1:], listing)):
            cells = dict(zip(RUN_COLUMNS, row))
            where = "Gnumeric %s row %d" % (lang, i + 1)
            for key in ("best", "average", "targetTime", "carId", "lapCount"):
                want = run_json.get(key)
                if want is not None and not (isinstance(cells[key], (int, float)) and
                                             abs(float(cells[key]) - want) < 1e-9):
                    problem("%s %s: %r, not the number %r" % (where, key, cells[key], want))
            want = run_json.get("downloaded")
            if want is not None and iso(cells["downloaded"]) != want:
                problem("%s downloaded: %r, not the date %s" % (where, cells["downloaded"], want))
            # Gnumeric's CSV import ends a cell's lines in LF, as a cell holds them, and takes
            # a leading apostrophe as the mark of text, as a spreadsheet does when typed.
            memo = (run_json.get("memo") or "").replace("\r\n", "\n").replace("\r", "\n") or None
            got = cells["memo"]
            if (str(got) if got is not None else None) != memo and not (
                    memo and got is not None and same_number(str(got), memo)):
                problem("%s memo: %r, not %r" % (where, got, memo))
        target = os.path.join(work, "gnumeric-%s.csv" % lang[:5])
        ssconvert(lang, workbook, target, "--export-type=Gnumeric_stf:stf_csv")
        back = list(csv.reader(open(target, encoding="utf-8", newline="")))
        # Gnumeric writes numbers in its locale's decimal mark.
        decimal = "," if lang.startswith("de") else "."
        if back[0] != RUN_COLUMNS or len(back) - 1 != len(listing):
            problem("Gnumeric %s read the workbook as %d rows, header %r" % (
                lang, len(back), back[0][:3]))
            continue
        for i, (row, run_json) in enumerate(zip(back[1:], listing)):
            cells = dict(zip(RUN_COLUMNS, row))
            if cells["path"] != run_json["path"] or \
                    ooxml_text(cells["memo"]) != run_json.get("memo", ""):
                problem("Gnumeric %s workbook row %d: %r" % (lang, i + 1, cells["memo"]))
            if run_json.get("best") is not None and \
                    not same_number(cells["best"], run_json["best"], decimal):
                problem("Gnumeric %s workbook row %d best %r" % (lang, i + 1, cells["best"]))


def main():
    cli, library, work = sys.argv[1:4]
    gnumeric = "--gnumeric" in sys.argv[4:]
    listing = json.loads(run(cli, ["runs", "--library", library, "--json"]))
    if not listing:
        raise SystemExit("the library lists no runs")
    check_plain_csv(cli, library, listing)
    check_laps_csv(cli, library, listing)
    check_spreadsheet_csv(cli, library, listing)
    workbook = os.path.join(work, "season.xlsx")
    check_workbook(cli, library, listing, workbook)
    if gnumeric:
        check_gnumeric(cli, library, listing, work, workbook)
    if problems:
        print("\n".join(problems))
        return 1
    print("%d runs: every export read back as the listing" % len(listing))
    return 0


if __name__ == "__main__":
    sys.exit(main())
