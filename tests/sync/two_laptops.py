#!/usr/bin/env python3
"""Two laptops sharing one run library through Syncthing, the real engine.

    two_laptops.py KORIMET_CLI TIMER_EMULATOR

Runs inside a network namespace of its own that holds loopback alone, so that no packet can
leave the machine; Syncthing never runs outside it, and every outward feature of it is off as
well. Each laptop is a Syncthing instance, a home whose settings name the shared folder as the
library, and a `korimet-cli listen --serve` reading frames from a pipe.

What happens on the laptops:
  - before they first meet, both keep an old-style name (HHMMSS-car07.krt, no tag) for
    different runs of one moment: Syncthing makes a real conflict copy of one of them;
  - both receive ten runs of car 7 at once, mostly in the same second;
  - one run's memo is changed on both laptops at once.
Once both say they are in sync, `korimet-cli runs --json` on each lists every run exactly once,
dated by its name (a conflict copy by its original's), its other files as versions of it, and
each pit page serves the day's runs as listed.

Exit status: 0 passed, 1 failed, 77 skipped (the reason is printed): no network namespace, or
Syncthing or `ip` not installed. The timings printed are measurements, never checked.
"""
import collections
import ctypes
import hashlib
import json
import os
import re
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request
import xml.etree.ElementTree as ET
from datetime import date, datetime, timedelta
from pathlib import Path

SKIP = 77
INSIDE = "--in-namespace"
FOLDER_ID = "korimet-runs"
RUNS_EACH = 10
# Every wait is bounded; these only keep a broken build from hanging the suite.
CONNECT_LIMIT_S = 60
SYNC_LIMIT_S = 120
# In sync means it stays so this long: no change is still on its way.
QUIET_S = 1.5
POLL_S = 0.1

# Brings loopback up and refuses to go on when the namespace holds anything else.
NAMESPACE_ENTRY = r'''
ip link set lo up || { echo "ip link set lo up failed in the namespace" >&2; exit 1; }
[ "$(ip -o link show | wc -l)" = 1 ] || {
  echo "refusing: the namespace holds more than loopback:" >&2; ip -o link show >&2; exit 1; }
exec "$@"
'''


class Failure(Exception):
    pass


Tools = collections.namedtuple("Tools", "cli emulator")


def check(condition, message):
    if not condition:
        raise Failure(message)


def say(text):
    print(text, flush=True)


def enter_namespace(tools):
    """Re-runs this script in a new network namespace; returns only to skip."""
    for tool in ("unshare", "ip", "syncthing"):
        if shutil.which(tool) is None:
            say(f"SKIP: {tool} is not installed (scripts/bootstrap installs it)")
            sys.exit(SKIP)
    tried = subprocess.run(["unshare", "-n", "true"], capture_output=True, text=True)
    if tried.returncode != 0:
        say(f"SKIP: unshare -n fails here, and Syncthing runs nowhere else: "
            f"{tried.stderr.strip() or 'exit status %d' % tried.returncode}")
        sys.exit(SKIP)
    sys.stdout.flush()
    os.execvp("unshare", ["unshare", "-n", "sh", "-c", NAMESPACE_ENTRY, "sh", sys.executable,
                          os.path.abspath(__file__), INSIDE, tools.cli, tools.emulator])


def only_loopback():
    """The interfaces this process can reach, by two independent reports."""
    with open("/proc/self/net/dev") as f:
        names = [line.split(":", 1)[0].strip() for line in f.read().splitlines()[2:]]
    links = subprocess.run(["ip", "-o", "link", "show"], capture_output=True, text=True,
                           check=True).stdout.splitlines()
    return names == ["lo"] and len(links) == 1, names, links


def die_with_parent():
    # A test killed on its timeout takes its processes with it.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Processes:
    """Every process started, stopped by its pid at the end."""

    def __init__(self):
        self.started = []

    def start(self, name, args, env, log, **kw):
        with open(log, "ab") as out:
            p = subprocess.Popen(args, env=env, stdout=kw.pop("stdout", out), stderr=out,
                                 stdin=subprocess.DEVNULL, preexec_fn=die_with_parent, **kw)
        self.started.append((name, p))
        return p

    def stop_all(self):
        for _, p in self.started:
            if p.poll() is None:
                p.terminate()
        deadline = time.monotonic() + 10
        for name, p in self.started:
            try:
                p.wait(timeout=max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                say(f"{name} (pid {p.pid}) did not end on SIGTERM; killed")
                p.kill()
                p.wait()


# Loopback only, whatever the environment says about proxies.
LOCAL = urllib.request.build_opener(urllib.request.ProxyHandler({}))


def get_json(url, headers=None):
    try:
        with LOCAL.open(urllib.request.Request(url, headers=headers or {}), timeout=5) as r:
            return json.loads(r.read())
    except (OSError, ValueError):
        return None


def identity(path):
    """The record and the 60 lap lines: the run as downloaded, whatever its memo."""
    return tuple(Path(path).read_bytes().split(b"\r\n")[:61])


def visible_files(root):
    """Every file a user sees in the folder, relative, with a digest of its bytes; one renamed
    away while the folder is read is left out, as it is by then."""
    found = {}
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in files:
            if name.startswith("."):
                continue
            full = Path(folder) / name
            try:
                found[full.relative_to(root).as_posix()] = hashlib.sha256(
                    full.read_bytes()).hexdigest()
            except FileNotFoundError:
                pass
    return found


def set_memo(path, memo):
    """The memo changed as the window saves it: the whole file written under a temporary name
    in the same folder, then renamed over the run."""
    lines = Path(path).read_bytes().split(b"\r\n")
    check(len(lines) >= 63 and lines[61].startswith(b'"'), f"no memo line in {path}")
    lines[61] = b'"' + memo.encode("ascii") + b'"'
    temporary = Path(path).parent / f".korimet-{secrets.randbelow(1 << 63)}.tmp"
    temporary.write_bytes(b"\r\n".join(lines))
    os.replace(temporary, path)


class Laptop:
    def __init__(self, name, root, base_env, port, gui_port, tools):
        self.name = name
        self.tools = tools
        self.dir = root / name
        self.st = self.dir / "st"
        self.home = self.dir / "home"
        self.shared = self.dir / "shared library"
        self.port = port
        self.gui_port = gui_port
        self.api_key = secrets.token_hex(16)
        runtime = self.dir / "runtime"
        for d in (self.st, self.home / ".config/Korimet", self.home / ".local/share",
                  self.home / ".cache", self.shared / ".stfolder", runtime):
            d.mkdir(parents=True)
        runtime.chmod(0o700)
        (self.home / ".config/Korimet/Korimet.conf").write_text(
            f"[Library]\nFolder={self.shared}\n")
        # Korimet's temporary names never travel: the file arrives whole, renamed.
        (self.shared / ".stignore").write_text(".korimet-*.tmp\n")
        self.env = dict(base_env, HOME=str(self.home),
                        XDG_CONFIG_HOME=str(self.home / ".config"),
                        XDG_DATA_HOME=str(self.home / ".local/share"),
                        XDG_CACHE_HOME=str(self.home / ".cache"), XDG_RUNTIME_DIR=str(runtime),
                        STNOUPGRADE="1", STNODEFAULTFOLDER="1", STNORESTART="1")
        self.device_id = None
        self.pit = None  # (port, code) of its pit page

    def log(self, what):
        return self.dir / f"{what}.log"

    def generate(self):
        out = subprocess.run(["syncthing", "generate", f"--home={self.st}",
                              "--no-default-folder", "--skip-port-probing"],
                             env=self.env, capture_output=True, text=True,
                             preexec_fn=die_with_parent)
        check(out.returncode == 0, f"{self.name}: syncthing generate: {out.stderr}")
        m = re.search(r"Device ID: ([A-Z0-9-]+)", out.stdout + out.stderr)
        check(m, f"{self.name}: no device ID from syncthing generate: {out.stdout}")
        self.device_id = m.group(1)

    def configure(self, other):
        path = self.st / "config.xml"
        tree = ET.parse(path)
        config = tree.getroot()
        options = config.find("options")
        for listen in options.findall("listenAddress"):
            options.remove(listen)
        listen = ET.SubElement(options, "listenAddress")
        listen.text = f"tcp://127.0.0.1:{self.port}"
        settings = {
            "globalAnnounceEnabled": "false", "localAnnounceEnabled": "false",
            "relaysEnabled": "false", "natEnabled": "false", "crashReportingEnabled": "false",
            "startBrowser": "false", "announceLANAddresses": "false", "urAccepted": "-1",
            "autoUpgradeIntervalH": "0", "stunKeepaliveStartS": "0",
        }
        for key, value in settings.items():
            element = options.find(key)
            if element is None:
                element = ET.SubElement(options, key)
            element.text = value
        gui = config.find("gui")
        gui.set("tls", "false")
        gui.find("address").text = f"127.0.0.1:{self.gui_port}"
        gui.find("apikey").text = self.api_key
        for device in config.findall("device"):
            device.set("name", self.name)
        peer = _copy(config.find("defaults/device"))
        peer.set("id", other.device_id)
        peer.set("name", other.name)
        peer.find("address").text = f"tcp://127.0.0.1:{other.port}"
        config.append(peer)
        folder = _copy(config.find("defaults/folder"))
        folder.set("id", FOLDER_ID)
        folder.set("label", "runs")
        folder.set("path", str(self.shared))
        folder.set("fsWatcherEnabled", "true")
        folder.set("fsWatcherDelayS", "1")
        for device in folder.findall("device"):
            folder.remove(device)
        for device_id in (self.device_id, other.device_id):
            ET.SubElement(folder, "device", {"id": device_id, "introducedBy": ""})
        # As the README asks of a team: what another laptop replaces or deletes is kept.
        versioning = folder.find("versioning")
        versioning.set("type", "simple")
        ET.SubElement(versioning, "param", {"key": "keep", "val": "5"})
        config.append(folder)
        tree.write(path)

    def start_syncthing(self, processes):
        processes.start(f"syncthing {self.name}",
                        ["syncthing", "serve", f"--home={self.st}", "--no-browser",
                         "--no-restart", "--no-upgrade", f"--logfile={self.log('syncthing')}"],
                        self.env, self.log("syncthing-output"))

    def rest(self, path):
        return get_json(f"http://127.0.0.1:{self.gui_port}{path}", {"X-API-Key": self.api_key})

    def listening(self):
        status = self.rest("/rest/system/status")
        service = (status or {}).get("connectionServiceStatus", {}).get(
            f"tcp://127.0.0.1:{self.port}", {})
        return bool(service.get("lanAddresses")) and not service.get("error")

    def connected_to(self, other):
        c = self.rest("/rest/system/connections")
        return bool(c) and c.get("connections", {}).get(other.device_id, {}).get("connected")

    def settled_with(self, other):
        """Nothing to pull, nothing the other lacks of what this one has."""
        status = self.rest(f"/rest/db/status?folder={FOLDER_ID}")
        completion = self.rest(f"/rest/db/completion?folder={FOLDER_ID}&device={other.device_id}")
        return (bool(status) and bool(completion) and status.get("state") == "idle"
                and status.get("needTotalItems") == 0 and status.get("pullErrors", 0) == 0
                and completion.get("completion") == 100 and completion.get("needItems") == 0)

    def cli(self, *args):
        out = subprocess.run([self.tools.cli, *args], env=self.env, capture_output=True, text=True,
                             timeout=60)
        check(out.returncode == 0, f"{self.name}: korimet-cli {' '.join(args)}: "
                                   f"status {out.returncode}: {out.stderr}")
        return out.stdout

    def start_listen(self, processes):
        """listen --serve on a pipe this script holds open; returns the pipe to write frames to."""
        pipe = self.dir / "timer"
        os.mkfifo(pipe)
        # Read and write: the listener never sees the line end while the laptop runs.
        line = os.open(pipe, os.O_RDWR | os.O_CLOEXEC)
        with open(self.log("listen-output"), "wb") as out:
            processes.start(f"listen {self.name}",
                            [self.tools.cli, "listen", str(pipe), "--serve", "127.0.0.1:0"],
                            self.env,
                            self.log("listen"), stdout=out)
        pattern = re.compile(r"^pit view: http://127\.0\.0\.1:(\d+)/\?code=(\w+)$", re.M)
        m = wait_for(lambda: pattern.search(self.log("listen").read_text()), 30)
        check(m, f"{self.name}: listen --serve printed no address: "
                 f"{self.log('listen').read_text()}")
        self.pit = (int(m.group(1)), m.group(2))
        return line

    def kept(self):
        return self.log("listen-output").read_text().splitlines()

    def served_day(self):
        state = get_json(f"http://127.0.0.1:{self.pit[0]}/state.json?code={self.pit[1]}")
        return None if state is None else sorted(r["name"] for r in state["dayRuns"])

    def machine_tag(self):
        text = (self.home / ".config/Korimet/Korimet.conf").read_text()
        m = re.search(r"^MachineTag=(\w+)$", text, re.M)
        check(m, f"{self.name}: no machine tag kept: {text}")
        return m.group(1)


def _copy(element):
    return ET.fromstring(ET.tostring(element))


def wait_for(condition, limit_s):
    deadline = time.monotonic() + limit_s
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(POLL_S)


def wait_in_sync(a, b, what):
    """Seconds until both laptops hold the same files and both instances are settled; it has
    to stay so for QUIET_S."""
    started = time.monotonic()
    since = None
    while time.monotonic() - started < SYNC_LIMIT_S:
        synced = (a.connected_to(b) and b.connected_to(a) and a.settled_with(b)
                  and b.settled_with(a) and visible_files(a.shared) == visible_files(b.shared))
        now = time.monotonic()
        if not synced:
            since = None
        elif since is None:
            since = now
        elif now - since >= QUIET_S:
            return since - started
        time.sleep(POLL_S)
    raise Failure(f"{what}: not in sync after {SYNC_LIMIT_S} s\n"
                  f"A: {sorted(visible_files(a.shared))}\nB: {sorted(visible_files(b.shared))}")


def frames_and_runs(tools, work, name, seed, count):
    """Frames of `count` runs of car 7 from the emulator, and those runs as the decoder keeps
    them."""
    frames = work / f"{name}.bin"
    frames.write_bytes(b"")
    subprocess.run([tools.emulator, "--device", str(frames), "--count", str(count), "--seed",
                    str(seed), "--car", "7", "--laps", "12"], check=True,
                   capture_output=True, timeout=60)
    decoded = work / f"{name}-decoded"
    subprocess.run([tools.cli, "decode", str(frames), "--out", str(decoded)], check=True,
                   capture_output=True, timeout=60)
    runs = sorted(decoded.glob("*.krt"))
    check(len(runs) == count, f"{name}: {len(runs)} runs decoded of {count}")
    return frames.read_bytes(), runs


NAME_TIME = re.compile(r"^(\d{4}-\d\d-\d\d)/(\d\d)(\d\d)(\d\d)-car\d\d")


def check_listing(laptop, expected_by_laptop, tags, old_day, memo_run):
    rows = json.loads(laptop.cli("runs", "--json"))
    where = laptop.name
    check(all("error" not in r for r in rows), f"{where}: unreadable rows: {rows}")
    by_identity = collections.Counter(identity(laptop.shared / r["path"]) for r in rows)
    expected = [run for runs in expected_by_laptop.values() for run in runs]
    check(by_identity == collections.Counter(expected),
          f"{where}: not every run exactly once: {len(rows)} rows for {len(expected)} runs: "
          f"{[r['path'] for r in rows]}")
    listed_files = set()
    for r in rows:
        listed_files.add(r["path"])
        run = identity(laptop.shared / r["path"])
        for v in r["versions"]:
            listed_files.add(v["path"])
            check(identity(laptop.shared / v["path"]) == run,
                  f"{where}: {v['path']} is listed as a version of {r['path']}, another run")
        # Dated by the name, a conflict copy by its original's; never by the file's time.
        m = NAME_TIME.match(r["path"])
        check(m, f"{where}: {r['path']} is no library name")
        check(r["downloaded"] == f"{m[1]}T{m[2]}:{m[3]}:{m[4]}" and not r["timeGuessed"],
              f"{where}: {r['path']} dated {r['downloaded']} (guessed: {r['timeGuessed']})")
    on_disk = {p for p in visible_files(laptop.shared) if p.endswith(".krt")}
    check(listed_files == on_disk,
          f"{where}: files not listed: {sorted(on_disk - listed_files)}; "
          f"listed but not there: {sorted(listed_files - on_disk)}")

    # The same-name collision: two runs, the copy dated by its original's name though its
    # file's time says another year.
    old = f"{old_day}/101500-car07"
    collided = sorted(r["path"] for r in rows if r["path"].startswith(old))
    check(len(collided) == 2 and collided[0] == old + ".krt"
          and collided[1].startswith(old + ".sync-conflict-"),
          f"{where}: the collision left {collided}")
    copy_time = datetime.fromtimestamp((laptop.shared / collided[1]).stat().st_mtime)
    check(copy_time.year == 2020, f"{where}: {collided[1]} has the time {copy_time}")

    # Each laptop's runs under its own tag: two laptops never wrote one name.
    for row in rows:
        if row["path"].startswith(old):
            continue
        run = identity(laptop.shared / row["path"])
        owner = next(n for n, runs in expected_by_laptop.items() if run in runs)
        check(re.fullmatch(rf"\d{{4}}-\d\d-\d\d/\d{{6}}-car07-{tags[owner]}(-\d+)?\.krt",
                           row["path"]),
              f"{where}: {row['path']}, a run of {owner}, is not named with its tag")
        if run != memo_run:
            check(not row["versions"], f"{where}: {row['path']} has versions {row['versions']}")

    # The memo changed on both: one row, the other memo kept as a version of it.
    [row] = [r for r in rows if identity(laptop.shared / r["path"]) == memo_run]
    check(len(row["versions"]) == 1 and row["memosDiffer"],
          f"{where}: the run whose memo changed on both: {row}")
    version = row["versions"][0]["path"]
    check(".sync-conflict-" in version and version.startswith(row["path"][:-4]),
          f"{where}: {version} is not a conflict copy of {row['path']}")
    shown = json.loads(laptop.cli("show", "--json", str(laptop.shared / version)))
    check({row["memo"], shown["memo"]} == {"pit A: softer tyres", "pit B: fuel to the line"},
          f"{where}: memos {row['memo']!r} and {shown['memo']!r}")
    return rows


def run(work, tools):
    ok, names, links = only_loopback()
    check(ok, f"refusing: more than loopback here: {names} {links}")
    say("network namespace: loopback alone (/proc/self/net/dev and ip -o link agree)")

    base_env = {k: v for k, v in os.environ.items()
                if k in ("PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")}
    base_env["LANG"] = "C.UTF-8"
    a = Laptop("A", work, base_env, 22001, 8381, tools)
    b = Laptop("B", work, base_env, 22002, 8382, tools)
    expected_by_laptop = {}
    processes = Processes()
    try:
        # Before the laptops first meet: one old-style name, two different runs.
        old_day = (date.today() - timedelta(days=40)).isoformat()
        for laptop, seed in ((a, 901), (b, 902)):
            _, [made] = frames_and_runs(tools, work, f"old-{laptop.name}", seed, 1)
            target = laptop.shared / old_day / "101500-car07.krt"
            target.parent.mkdir()
            shutil.copyfile(made, target)
            when = datetime(2020, 1, 2, 3, 4, 5).timestamp()
            os.utime(target, (when, when))
            expected_by_laptop[f"old {laptop.name}"] = [identity(made)]
        frames_a, runs_a = frames_and_runs(tools, work, "burst-A", 11, RUNS_EACH)
        frames_b, runs_b = frames_and_runs(tools, work, "burst-B", 12, RUNS_EACH)
        expected_by_laptop["A"] = [identity(r) for r in runs_a]
        expected_by_laptop["B"] = [identity(r) for r in runs_b]
        expected = [run for runs in expected_by_laptop.values() for run in runs]
        check(len(set(expected)) == len(expected), "the emulator made one run twice")

        for laptop in (a, b):
            laptop.generate()
        a.configure(b)
        b.configure(a)
        # B once A listens: started in the same instant, each may dial the other before it
        # listens, and the next try comes up to 20 s later.
        a.start_syncthing(processes)
        check(wait_for(a.listening, CONNECT_LIMIT_S), f"A not listening after {CONNECT_LIMIT_S} s")
        started = time.monotonic()
        b.start_syncthing(processes)
        check(wait_for(lambda: a.connected_to(b) and b.connected_to(a), CONNECT_LIMIT_S),
              f"not connected after {CONNECT_LIMIT_S} s")
        connect_s = time.monotonic() - started
        first_s = wait_in_sync(a, b, "the first meeting")

        lines = {laptop.name: laptop.start_listen(processes) for laptop in (a, b)}
        # Both laptops' timers answer at the start of one second.
        time.sleep(1.05 - (time.time() % 1.0))
        burst = time.monotonic()
        os.write(lines["A"], frames_a)
        os.write(lines["B"], frames_b)
        check(wait_for(lambda: len(a.kept()) == RUNS_EACH and len(b.kept()) == RUNS_EACH, 60),
              f"runs kept: A {a.kept()}, B {b.kept()}")
        kept_s = time.monotonic() - burst
        burst_sync_s = wait_in_sync(a, b, "the burst")

        # One run of A's, on both laptops now: its memo changed on both at once.
        tag_a = a.machine_tag()
        tags = {"A": tag_a, "B": b.machine_tag()}
        check(tags["A"] != tags["B"], f"both laptops took the tag {tag_a}")
        first_of_a = sorted(p for p in visible_files(a.shared) if f"-{tag_a}" in p)[0]
        memo_run = identity(a.shared / first_of_a)
        set_memo(a.shared / first_of_a, "pit A: softer tyres")
        set_memo(b.shared / first_of_a, "pit B: fuel to the line")
        memo_sync_s = wait_in_sync(a, b, "the memo changed on both")

        rows = {}
        for laptop in (a, b):
            rows[laptop.name] = check_listing(laptop, expected_by_laptop, tags, old_day, memo_run)
        check(rows["A"] == rows["B"], "the two laptops list the library differently")

        # Each pit page serves the day's runs as listed, those from the other laptop too.
        today = date.today().isoformat()
        # The page names a run by its file's name alone, never a folder.
        day_rows = sorted(r["path"].rsplit("/", 1)[-1] for r in rows["A"]
                          if r["downloaded"].startswith(today))
        check(len(day_rows) == 2 * RUNS_EACH, f"today's rows: {day_rows}")
        for laptop in (a, b):
            served = wait_for(lambda: laptop.served_day() == day_rows, 30)
            check(served, f"{laptop.name}'s pit page serves {laptop.served_day()}, "
                          f"the library lists {day_rows}")

        seconds = collections.Counter()
        for laptop in (a, b):
            for line in laptop.kept():
                seconds[(line.split()[0].split("/")[1][:6], laptop.name)] += 1
        busiest = max({s for s, _ in seconds}, key=lambda s: seconds[(s, "A")] + seconds[(s, "B")])
        say(f"timings (fsWatcherDelayS 1, loopback):")
        say(f"  connect: {connect_s:.2f} s after B started, A listening")
        say(f"  first meeting (the same-name collision): in sync {first_s:.2f} s after connecting")
        say(f"  burst: {RUNS_EACH} + {RUNS_EACH} runs kept in {kept_s:.2f} s "
            f"({seconds[(busiest, 'A')]} of A's and {seconds[(busiest, 'B')]} of B's in the second "
            f"{busiest}); in sync {burst_sync_s:.2f} s after the last was kept")
        say(f"  memo changed on both at once: in sync {memo_sync_s:.2f} s later")
        say(f"  (in sync = both connected, idle, nothing needed, the same files on disk, held for "
            f"{QUIET_S} s, which is not counted)")
        say(f"both laptops list {len(rows['A'])} runs, each once; tags {tags['A']} and {tags['B']}")
    finally:
        processes.stop_all()


def main():
    args = [a for a in sys.argv[1:] if a != INSIDE]
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tools = Tools(*(os.path.abspath(a) for a in args))
    if INSIDE not in sys.argv:
        enter_namespace(tools)
    # A test ended from outside still stops what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    work = Path(tempfile.mkdtemp(prefix="korimet-sync-"))
    try:
        run(work, tools)
        say("PASS")
        return 0
    except Failure as failure:
        say(f"FAIL: {failure}")
        for log in sorted(work.glob("*/*.log")):
            say(f"--- {log.relative_to(work)} (end)")
            say("\n".join(log.read_text(errors="replace").splitlines()[-15:]))
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
