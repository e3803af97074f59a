#!/usr/bin/python3
"""Walks Korimet's windows as a screen reader does, through AT-SPI, and checks what it hears.

Run by accessibility.sh under a virtual X server and a private session bus. Arguments: the
program, a run to start with, a second run to open by File > Open, the language (ja or en).
Prints what a reader says of each window; exits 1 with the findings when a check fails.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM, FIRST_RUN, SECOND_RUN, LANGUAGE = sys.argv[1:5]
SERVE_PIT = os.environ.get("KORIMET_WALK_PIT") == "1"

# What the window shows and says, per language: window titles, names looked for.
WORDS = {
    "ja": {
        "open": "開く", "library": "ラン一覧", "corrections": "ラップの修正", "corrections_key": "m",
        "pit": "ピットビュー", "about": "ﾊﾞｰｼﾞｮﾝ情報 Korimet",
        "grid": "ラップ一覧", "chart": "ラップタイムのグラフ", "memo": "メモ",
        "best": "ベストラップ", "trend": "ベストと平均の推移", "best_word": "ベスト",
        "worst_word": "ワースト", "target_word": "目標タイム以内",
    },
    "en": {
        "open": "Open", "library": "Run List", "corrections": "Lap Corrections",
        "corrections_key": "r",
        "pit": "Pit View", "about": "About Korimet",
        "grid": "Lap list", "chart": "Lap time chart", "memo": "Memo",
        "best": "Best lap", "trend": "Best and average trend", "best_word": "Best",
        "worst_word": "Worst", "target_word": "Within target time",
    },
}[LANGUAGE]

# Roles of what a user meets and acts on, or reads as a part of the window: each needs a name.
NAMED_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text", "entry",
    "table", "tree table", "list", "spin button", "slider", "progress bar", "page tab",
    "frame", "dialog", "window", "image", "icon", "menu item", "table column header",
}

failures = []
events = []


def fail(what):
    failures.append(what)
    print(f"accessibility ({LANGUAGE}): FAIL {what}", file=sys.stderr)


def pump(seconds, until=lambda: False):
    """Runs the event loop for up to `seconds`, or until `until()` holds."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.05)
    return until()


def on_event(event):
    try:
        if event.type.startswith("object:state-changed:focused") and not event.detail1:
            return  # the focus leaving: the one taking it says so too
        source = event.source
        events.append((event.type, source.getRoleName(), source.name or "", source.description or ""))
    except Exception:  # an object gone while its event was on the way
        pass


def states(acc):
    try:
        return acc.getState()
    except Exception:
        return None


def showing(acc):
    s = states(acc)
    return s is not None and s.contains(pyatspi.STATE_SHOWING)


def walk(acc, depth=0, out=None):
    """Every object below `acc` that is on the screen, with its depth; table cells left out
    (the grid's 120 cells are checked on their own)."""
    if out is None:
        out = []
    if acc is None:
        return out
    out.append((depth, acc))
    if acc.getRoleName() in ("table", "tree table", "popup menu", "menu"):
        return out
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None and showing(child):
            walk(child, depth + 1, out)
    return out


def find(root, role=None, name=None, timeout=10):
    def look():
        for _, acc in walk(root):
            if (role is None or acc.getRoleName() == role) and (name is None or acc.name == name):
                return acc
        return None
    found = [None]
    pump(timeout, lambda: found.__setitem__(0, look()) or found[0] is not None)
    return found[0]


def application(timeout=30):
    found = [None]

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Korimet" and app.childCount > 0:
                found[0] = app
                return True
        return False
    pump(timeout, look)
    return found[0]


def window_titled(app, title, timeout=10):
    def look():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name == title and showing(w):
                return w
        return None
    found = [None]
    pump(timeout, lambda: found.__setitem__(0, look()) or found[0] is not None)
    return found[0]


def say(window, heading):
    """What a reader says of a window: each part on the screen with its name and description."""
    print(f"--- {heading} ({LANGUAGE})")
    for depth, acc in walk(window):
        role, name, description = acc.getRoleName(), acc.name or "", acc.description or ""
        if role in ("filler", "panel") and not name and not description:
            continue
        line = "  " * depth + f"{role}: {name}"
        if description:
            line += f" — {description}"
        print(line)


def check_named(window, where):
    for _, acc in walk(window):
        role = acc.getRoleName()
        focusable = states(acc).contains(pyatspi.STATE_FOCUSABLE)
        if (role in NAMED_ROLES or (role in ("filler", "panel", "label") and focusable)) \
                and not (acc.name or "").strip():
            path = []
            parent = acc.parent
            while parent is not None and len(path) < 3:
                path.append(f"{parent.getRoleName()} '{parent.name}'")
                parent = parent.parent
            fail(f"{where}: a {role} without a name (in {' < '.join(path)})")


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=False)


def focus_x_window(title):
    for _ in range(100):
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                             capture_output=True, text=True).stdout.split()
        for wid in ids:
            name = subprocess.run(["xdotool", "getwindowname", wid], capture_output=True,
                                  text=True).stdout.rstrip("\n")
            if name == title:
                subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False)
                return wid
        time.sleep(0.2)
    return None


def focused_since(count):
    """Objects that took the focus among the events after the first `count`."""
    return [(role, name, description) for kind, role, name, description in events[count:]
            if kind.startswith("object:state-changed:focused") or kind.startswith("focus:")]


def main():
    pyatspi.Registry.registerEventListener(
        on_event, "object:state-changed:focused", "object:property-change:accessible-description",
        "object:property-change:accessible-name")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    program = subprocess.Popen([PROGRAM, FIRST_RUN], env=env)
    try:
        app = application()
        if app is None:
            fail("Korimet never appeared on the accessibility bus")
            return
        main_window = window_titled(app, "Korimet", 30)
        if main_window is None:
            fail("the main window never appeared")
            return
        pump(1)
        say(main_window, "main window")
        check_named(main_window, "main window")

        grid = find(main_window, "table", WORDS["grid"])
        chart = find(main_window, None, WORDS["chart"])
        memo = find(main_window, "text", WORDS["memo"])
        best = find(main_window, "label", WORDS["best"])
        for what, acc in (("lap grid", grid), ("lap chart", chart), ("memo", memo),
                          ("best lap", best)):
            if acc is None:
                fail(f"no {what} in the main window")
        if None in (grid, chart, memo, best):
            return
        if not chart.description:
            fail("the lap chart has no description")
        elif best.description not in chart.description:
            fail(f"the lap chart's description '{chart.description}' lacks the best lap "
                 f"'{best.description}'")

        # The Tab order, from the memo round the window: the grid and the chart are in it.
        focus_x_window("Korimet")
        memo.queryComponent().grabFocus()
        pump(1)
        memo_text = memo.queryText().getText(0, -1)
        start = len(events)
        keys("Tab")
        pump(2, lambda: focused_since(start))
        after_tab = focused_since(start)
        if not after_tab or after_tab[-1][1] == WORDS["memo"]:
            fail(f"Tab did not leave the memo (focus went to {after_tab})")
        if memo.queryText().getText(0, -1) != memo_text:
            fail("Tab typed into the memo")
        for _ in range(8):
            keys("Tab")
        pump(2)
        reached = focused_since(start)
        print(f"--- Tab order from the memo ({LANGUAGE})")
        for role, name, description in reached:
            print(f"  {role}: {name}" + (f" — {description}" if description else ""))
        if not any(role == "table" and name == WORDS["grid"] for role, name, _ in reached) and \
                not any(role == "table cell" for role, _, _ in reached):
            fail("Tab never reached the lap grid")
        if not any(name == WORDS["chart"] for _, name, _ in reached):
            fail("Tab never reached the lap chart")

        # In the grid, the arrows move through the cells and a marked cell says what it means.
        # Into the grid by Tab from the memo (a table takes no focus from the reader itself).
        focus_x_window("Korimet")
        memo.queryComponent().grabFocus()
        pump(1)
        start = len(events)
        for _ in range(6):
            keys("Tab")
            if pump(2, lambda: any(role in ("table", "table cell") and
                                   (role == "table cell" or name == WORDS["grid"])
                                   for role, name, _ in focused_since(start))):
                break
        start = len(events)
        keys("Down", "Right")
        pump(2, lambda: any(role == "table cell" for role, _, _ in focused_since(start)))
        cells = [c for c in focused_since(start) if c[0] == "table cell"]
        if not cells:
            fail(f"the arrows in the lap grid moved to no cell ({focused_since(start - 3)})")
        meanings = set()
        table = grid.queryTable()
        for row in range(table.nRows):
            for column in range(table.nColumns):
                cell = table.getAccessibleAt(row, column)
                if cell is not None and cell.description:
                    meanings.update(cell.description.replace(", ", "、").split("、"))
        print(f"--- the grid's marked cells say ({LANGUAGE}): {sorted(meanings)}")
        for word in (WORDS["best_word"], WORDS["worst_word"]):
            if word not in meanings:
                fail(f"no cell of the grid says '{word}'")

        # A running reader hears the new values after File > Open.
        before = best.description
        start = len(events)
        focus_x_window("Korimet")
        keys("alt+f", "o")
        if focus_x_window(WORDS["open"]) is None:
            fail("File > Open showed no file dialog")
            return
        subprocess.run(["xdotool", "type", "--delay", "20", SECOND_RUN], check=False)
        keys("Return")

        def heard():
            return any(kind.startswith("object:property-change:accessible-description") and
                       name == WORDS["best"] and description != before
                       for kind, _, name, description in events[start:])
        if not pump(30, heard):
            fail(f"no change of the best lap ({before}) was announced after File > Open")
        elif best.description == before:
            fail("the best lap still reads its old value after File > Open")
        else:
            print(f"--- after File > Open ({LANGUAGE}): {WORDS['best']} {before} -> "
                  f"{best.description}; chart: {chart.description}")
        if WORDS["target_word"] not in " ".join(
                table.getAccessibleAt(r, c).description or "" for r in range(table.nRows)
                for c in range(table.nColumns)):
            fail(f"no cell of the second run says '{WORDS['target_word']}'")

        # The library window: a window, named parts, a described trend chart.
        focus_x_window("Korimet")
        keys("ctrl+l")
        library = window_titled(app, WORDS["library"], 30)
        if library is None:
            fail("Ctrl+L opened no library window")
        else:
            pump(2)
            if library.getRoleName() not in ("frame", "window", "dialog"):
                fail(f"the library window is announced as a {library.getRoleName()}")
            say(library, "library window")
            check_named(library, "library window")
            trend = find(library, None, WORDS["trend"])
            if trend is None:
                fail("the library's trend chart has no name")
            elif not trend.description:
                fail("the library's trend chart has no description")
            focus_x_window(WORDS["library"])
            keys("Escape")
            pump(1)

        # The lap corrections.
        focus_x_window("Korimet")
        keys("alt+r", WORDS["corrections_key"])
        corrections = window_titled(app, WORDS["corrections"], 20)
        if corrections is None:
            fail("ﾗﾝ > lap corrections opened no window")
        else:
            pump(1)
            say(corrections, "lap corrections")
            check_named(corrections, "lap corrections")
            focus_x_window(WORDS["corrections"])
            keys("Escape")
            pump(1)

        if SERVE_PIT:
            focus_x_window("Korimet")
            keys("alt+r", "v")
            pit = window_titled(app, WORDS["pit"], 20)
            if pit is None:
                fail("ﾗﾝ > pit view opened no window")
            else:
                pump(1)
                if pit.getRoleName() not in ("frame", "window", "dialog"):
                    fail(f"the pit view is announced as a {pit.getRoleName()}")
                say(pit, "pit view")
                check_named(pit, "pit view")

        # The About box: its icon named, the product named once.
        focus_x_window("Korimet")
        keys("alt+h", "a")
        about = window_titled(app, WORDS["about"], 20)
        if about is None:
            fail("Help > About opened no window")
        else:
            pump(1)
            say(about, "About box")
            check_named(about, "About box")
            titles = [acc for _, acc in walk(about)
                      if acc.getRoleName() == "label" and acc.name == "Korimet"]
            if len(titles) != 1:
                fail(f"the About box says the product name {len(titles)} times")
            focus_x_window(WORDS["about"])
            keys("Return")
            pump(1)
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()


main()
if failures:
    print(f"accessibility ({LANGUAGE}): {len(failures)} problem(s)", file=sys.stderr)
    sys.exit(1)
print(f"accessibility ({LANGUAGE}): every check passed")
