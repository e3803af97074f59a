#!/usr/bin/env python3
"""The pit page's board, filter, themes, scaled charts and spoken results in a real browser
(Debian's chromium at a phone's size, 390x844), served by korimet-cli listen --serve from a
library of its own on 127.0.0.1.

There is no audio here: window.speechSynthesis and SpeechSynthesisUtterance are replaced
before the page's script runs, and what the page asks to be said is recorded.

    pit_board_browser.py KORIMET_CLI EMULATOR

Exits 77 (skipped) only when chromium cannot start. Every wait is bounded.
"""
import datetime
import json
import os
import pty
import subprocess
import sys
import tempfile
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pit_view_browser import SKIPPED, browser, errors, start_listener, wait_for  # noqa: E402

FRAME_BYTES = 134
TODAY = datetime.date.today()
YESTERDAY = TODAY - datetime.timedelta(days=1)


def krt(car, laps, race=0, memo=""):
    """A run as the timer's software writes it: CP932, CR LF."""
    lines = [f"{car},{len(laps)},655.35,0,0,{race},0"] + [f"{lap:.2f}" for lap in laps]
    lines += ["0"] * (60 - len(laps))
    return ("\r\n".join(lines) + '\r\n"' + memo + '"\r\n').encode("cp932")


def keep(library, day, clock, car, laps):
    """A run filed in the library under its own name, whole at once (written aside, renamed)."""
    folder = os.path.join(library, day.isoformat())
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, f"{clock}-car{car:02d}.krt")
    hidden = os.path.join(folder, f".{clock}-car{car:02d}.part")
    with open(hidden, "wb") as f:
        f.write(krt(car, laps))
    os.rename(hidden, path)
    return path


def frame_of(emulator, work, name, data):
    source = os.path.join(work, name + ".krt")
    with open(source, "wb") as f:
        f.write(data)
    out = os.path.join(work, name + ".bin")
    open(out, "wb").close()
    subprocess.run([emulator, "--device", out, "--file", source], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    frame = open(out, "rb").read()
    assert len(frame) == FRAME_BYTES, len(frame)
    return frame


STUB = """
(() => {
  const cfg = %s;
  Object.defineProperty(navigator, 'language', {get: () => cfg.lang});
  Object.defineProperty(navigator, 'languages', {get: () => [cfg.lang]});
  window.__spoken = [];
  const synth = {
    getVoices: () => cfg.voices,
    speak: u => window.__spoken.push({text: u.text, lang: u.lang, voice: u.voice ? u.voice.name : null}),
    cancel() {}, pause() {}, resume() {}, addEventListener() {}, speaking: false, pending: false
  };
  Object.defineProperty(window, 'speechSynthesis', {value: synth, configurable: true});
  window.SpeechSynthesisUtterance = function (text) { this.text = text; this.lang = ''; this.voice = null; };
})();
"""
EN = {"name": "English (local)", "lang": "en-US", "localService": True}
JA = {"name": "日本語 (local)", "lang": "ja-JP", "localService": True}


class Page:
    def __init__(self, driver, url):
        self.driver, self.url, self.stub = driver, url, None

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self, lang="en-US", voices=(EN,)):
        """Loads the page with speech replaced and the language given; waits until live."""
        if self.stub:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": self.stub})
        source = STUB % json.dumps({"lang": lang, "voices": list(voices)})
        self.stub = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                                {"source": source})["identifier"]
        self.driver.get(self.url)
        wait_for(lambda: self.js("return document.getElementById('link').className") == ""
                 and self.js("return typeof state !== 'undefined' && state !== null"), 10,
                 "the page goes live")

    def day_names(self):
        return self.js("return state.dayRuns.map(r => r.name)")

    def board(self):
        return self.js("""return [...document.querySelectorAll('#boardCars article')].map(a => ({
            car: a.dataset.car, best: a.querySelector('.big').textContent,
            bigWidth: a.querySelector('.big').getBoundingClientRect().width,
            gap: (a.querySelector('.gap') || {}).textContent || null,
            said: a.querySelector('.gap') ? a.querySelector('.gap').getAttribute('aria-label') : null,
            newBest: !!a.querySelector('.newbest'), facts: a.querySelector('.facts').textContent}))""")

    def colours(self):
        """Background and text of the page, as [r, g, b] each."""
        return self.js("""const rgb = c => c.match(/\\d+/g).slice(0, 3).map(Number);
            const s = getComputedStyle(document.body); return [rgb(s.backgroundColor), rgb(s.color)]""")

    def ticks(self, selector):
        return self.js(f"return [...document.querySelectorAll('{selector} svg text.tick')]"
                       ".map(t => Number(t.textContent))")


def light(rgb):
    return sum(rgb) / 3 / 255


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    cli, emulator = argv[1], argv[2]
    work = tempfile.mkdtemp(prefix="korimet-board-")
    home = os.path.join(work, "home")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config",
               XDG_DATA_HOME=f"{home}/.local/share")
    library = os.path.join(home, ".local/share/Korimet/runs")
    # Yesterday's bests: car 7 1:01.50, car 12 52.80, the cars of the speech cases 1:01.50.
    keep(library, YESTERDAY, "100000", 7, [61.9, 61.5, 62.0])
    keep(library, YESTERDAY, "100100", 12, [53.1, 52.8, 53.0])
    for car in range(21, 27):
        keep(library, YESTERDAY, f"1102{car}", car, [61.8, 61.5, 61.9])
    # This morning: car 7 slower than its best, car 12 a new personal best with a lap to check.
    keep(library, TODAY, "000100", 7, [62.1, 61.8, 61.95])
    keep(library, TODAY, "000200", 12, [53.0, 52.72, 1.2, 53.4, 52.9])

    master, slave = pty.openpty()
    tty.setraw(master)
    tty.setraw(slave)
    os.environ.update(env)
    process, port, code = start_listener(cli, os.ttyname(slave), work, library=True)
    driver = None
    try:
        driver = browser()
        driver.set_page_load_timeout(20)
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        page = Page(driver, f"http://127.0.0.1:{port}/?code={code}")
        page.open()
        wait_for(lambda: len(page.day_names()) == 2, 10, "this morning's runs on the page")

        # The board: each car's latest run in digits across the phone, its gap in signs and
        # words, a new best marked, the laps to check counted.
        page.js("document.getElementById('viewBoard').click()")
        cars = page.board()
        assert [c["car"] for c in cars] == ["7", "12"], cars
        width = page.js("return document.documentElement.clientWidth")
        by_car = {c["car"]: c for c in cars}
        assert by_car["7"]["best"] == "1:01.80" and by_car["12"]["best"] == "52.72", cars
        for c in cars:
            assert c["bigWidth"] > 0.6 * width, f"digits {c['bigWidth']} px of {width}: {c}"
        assert by_car["7"]["gap"] == "▲ +0.30" and not by_car["7"]["newBest"], by_car["7"]
        assert by_car["7"]["said"] == "0.30 seconds slower than the personal best", by_car["7"]
        assert by_car["12"]["gap"] == "▼ −0.08" and by_car["12"]["newBest"], by_car["12"]
        assert by_car["12"]["said"] == "0.08 seconds faster than the personal best"
        assert "to check 1" in by_car["12"]["facts"], by_car["12"]["facts"]
        recent = page.js("return document.querySelectorAll('#recent tr').length")
        assert recent == 3, f"{recent} rows under the board"

        # The filter and the view are the phone's: kept over a reload.
        page.js("const s = document.getElementById('car'); s.value = '12';"
                "s.dispatchEvent(new Event('change'))")
        assert [c["car"] for c in page.board()] == ["12"]
        page.open()
        assert page.js("return document.getElementById('car').value") == "12"
        assert page.js("return document.getElementById('today').hidden") is True
        assert [c["car"] for c in page.board()] == ["12"]
        page.js("const s = document.getElementById('car'); s.value = '';"
                "s.dispatchEvent(new Event('change'))")

        # Themes: automatic follows the phone, dark and sunlight are chosen and kept.
        set_theme = "const s = document.getElementById('theme'); s.value = arguments[0];" \
                    "s.dispatchEvent(new Event('change'))"
        for scheme, theme, dark in (("light", "auto", False), ("dark", "auto", True),
                                    ("light", "dark", True), ("dark", "sun", False)):
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            page.js(set_theme, theme)
            background, text = page.colours()
            assert (light(background) < 0.3) == dark and (light(text) > 0.7) == dark, \
                f"{theme} under {scheme}: background {background}, text {text}"
            if theme == "sun":
                assert background == [255, 255, 255] and text == [0, 0, 0], (background, text)
        page.open()
        assert page.js("return document.documentElement.dataset.theme") == "sun"
        page.js(set_theme, "auto")
        page.js("document.getElementById('viewToday').click()")

        # Charts scaled to the laps: a Mini 4WD's 6.9-7.2 s laps and a day of 52-53 s bests
        # read off axes of their own range; a run shorter than its race says so.
        os.write(master, frame_of(emulator, work, "mini", krt(3, [7.12, 6.98, 7.05, 7.2, 6.91],
                                                                race=1)))
        wait_for(lambda: page.js("return state.shown !== null"), 10, "the frame on the page")
        wait_for(lambda: page.ticks("#runBody"), 5, "the lap chart's axis")
        laps = page.ticks("#runBody")
        assert min(laps) <= 6.91 and max(laps) >= 7.2 and max(laps) - min(laps) <= 1, laps
        texts = page.js("return [...document.querySelectorAll('#runBody tr[data-role] td:nth-child(2)')]"
                        ".map(td => td.textContent)")
        assert texts == ["7.12", "6.98", "7.05", "7.20", "6.91"], texts
        assert page.js("return document.getElementById('raceNote') !== null")
        # A download has no memo yet; the window's shown run has the racer's, typed there.
        # (Given again should a newer state have come meanwhile.)
        wait_for(lambda: page.js(
            "state = {...state, shown: {...state.shown, memo: arguments[0]}}; render();"
            "return document.getElementById('memo').textContent", "ギア比 4:1\n<b>")
            == "ギア比 4:1\n<b>", 5, "the memo on the page")
        shown = page.js("return document.querySelector('#runBody .name').textContent")
        assert "/" not in shown and "-car03" in shown and TODAY.isoformat() in shown, shown
        page.js("const s = document.getElementById('car'); s.value = '12';"
                "s.dispatchEvent(new Event('change'))")
        trend = page.ticks("#trend")
        assert min(trend) <= 52.72 <= max(trend) and max(trend) - min(trend) <= 2, trend
        page.js("const s = document.getElementById('car'); s.value = '';"
                "s.dispatchEvent(new Event('change'))")
        found = errors(driver)
        assert found == [], f"console errors: {found}"

        # Spoken results, one case a car; each case a fresh page in its language.
        cases = [
            # what, language, voices, tap, laps of the new run, said after the tap
            ("no tap, nothing said", "en-US", [EN], False, [61.6, 61.21, 61.7], []),
            ("tap: said in English", "en-US", [EN], True, [61.6, 61.21, 61.7],
             ["car 22, best one minute one point two one, new personal best"]),
            ("tap: said in Japanese", "ja-JP", [JA], True, [61.9, 61.7, 61.8],
             ["23号車、ベスト 1分1秒70"]),
            ("no voice for the language", "ja-JP", [EN], True, [61.6, 61.21, 61.7], []),
            ("a suspect best waits", "en-US", [EN], True, [61.9, 61.8, 2.41, 59.6, 61.7], []),
            ("another car than the filter's", "en-US", [EN], True, [61.6, 61.21, 61.7], []),
        ]
        choose_car = "const s = document.getElementById('car'); s.value = arguments[0];" \
                     "s.dispatchEvent(new Event('change'))"
        for number, (what, lang, voices, tap, laps, said) in enumerate(cases):
            car = 21 + number
            page.open(lang, voices)
            page.js(choose_car, "21" if what.startswith("another car") else "")
            if tap:
                page.js("document.getElementById('speak').click()")
            before = len(page.day_names())
            path = keep(library, TODAY, f"0{number + 1}0000", car, laps)
            wait_for(lambda: len(page.day_names()) > before, 10, f"{what}: the run on the page")
            time.sleep(0.3)
            spoken = page.js("return window.__spoken")
            texts = [s["text"] for s in spoken]
            if tap and voices[0]["lang"][:2] == lang[:2]:
                assert texts[:1] == [page.js("return T.speaking")], f"{what}: {texts}"
                texts = texts[1:]
            assert texts == said, f"{what}: said {texts}, not {said}"
            assert all(s["lang"] == lang and s["voice"] == voices[0]["name"] for s in spoken), \
                f"{what}: {spoken}"
            note = page.js("return document.getElementById('note').textContent")
            if voices[0]["lang"][:2] != lang[:2]:
                assert "日本語の音声がありません" in note, f"{what}: note {note!r}"
            if laps[2] == 2.41:
                # Confirmed by correcting the double press, the run is said.
                subprocess.run([cli, "correct", path, "--apply", "all"], check=True, env=env,
                               stdout=subprocess.DEVNULL, timeout=30)
                want = f"car {car}, best one minute one point seven zero"
                wait_for(lambda: want in [s["text"] for s in page.js("return window.__spoken")],
                         10, f"{what}: said once corrected")
                assert [s["text"] for s in page.js("return window.__spoken")].count(want) == 1
        page.js(choose_car, "")
        found = errors(driver)
        assert found == [], f"console errors: {found}"
        print("pit board in chromium: board, filter, themes, scaled charts, speech")
        return 0
    finally:
        if driver is not None:
            driver.quit()
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
        os.close(master)
        os.close(slave)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
