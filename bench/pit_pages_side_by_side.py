#!/usr/bin/python3
"""Two pit pages side by side: from the last byte of a timer frame on the serial line to each
page showing it, both pages open at once in headless chromium on the same korimet-cli listen
--serve, so every frame reaches both through the same states.

Each page is served from its file by a small proxy on 127.0.0.1 (everything but the page
itself goes through to the server), so an older page can be measured against the built one:

    git show 900370b:pit/server/page/index.html > /tmp/old.html
    bench/pit_pages_side_by_side.py build /tmp/old.html pit/server/page/index.html [FRAMES]

The runs go to a library of its own, so the day grows by a run a frame (FRAMES, default 40).
Taken per page: the shown run's table replaced (`#runBody`), and the page having drawn the
state that holds the new run in its day (today's list on a page in today's view, the board on
a page in the board view; the second page is put in the board view when it has one). Prints
median and 99th percentile of each, and each page's size. Every wait is bounded.
"""
import os
import pty
import re
import select
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import tty

FRAME_BYTES = 134


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p * (len(ordered) - 1) + 0.5))]


class PageProxy:
    """Answers GET / with the page's file and passes every other request to the server."""

    def __init__(self, page_bytes, target_port):
        self.page, self.target = page_bytes, ("127.0.0.1", target_port)
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(client,), daemon=True).start()

    def _serve(self, client):
        client.settimeout(10)
        head = b""
        while b"\r\n\r\n" not in head:
            try:
                chunk = client.recv(4096)
            except OSError:  # a connection the browser opened ahead and never used
                chunk = b""
            if not chunk:
                client.close()
                return
            head += chunk
        if re.match(rb"GET /(\?[^ ]*)? HTTP", head):
            client.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                           b"Cache-Control: no-store\r\nConnection: close\r\nContent-Length: "
                           + str(len(self.page)).encode() + b"\r\n\r\n" + self.page)
            client.close()
            return
        server = socket.create_connection(self.target, timeout=10)
        server.sendall(head)
        client.settimeout(None)
        server.settimeout(None)
        for a, b in ((client, server), (server, client)):
            threading.Thread(target=self._pump, args=(a, b), daemon=True).start()

    @staticmethod
    def _pump(src, dst):
        while True:
            try:
                data = src.recv(65536)
                if not data:
                    break
                dst.sendall(data)
            except OSError:
                break
        for s in (src, dst):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


OBSERVE = """
window.__shown = []; window.__day = [];
let seenRuns = state ? state.dayRuns.length : 0;
new MutationObserver(() => window.__shown.push(performance.timeOrigin + performance.now()))
  .observe(document.getElementById('runBody'), {childList: true});
new MutationObserver(() => {
  if (state && state.dayRuns.length > seenRuns) {
    seenRuns = state.dayRuns.length;
    window.__day.push(performance.timeOrigin + performance.now());
  }
}).observe(document.body, {childList: true, subtree: true});
"""


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(argv[1])
    pages = [(os.path.basename(os.path.dirname(p)) + "/" + os.path.basename(p), open(p, "rb").read())
             for p in argv[2:4]]
    count = int(argv[4]) if len(argv) > 4 else 40
    work = tempfile.mkdtemp(prefix="korimet-side-")
    env = dict(os.environ, HOME=f"{work}/home", XDG_CONFIG_HOME=f"{work}/home/.config",
               XDG_DATA_HOME=f"{work}/home/.local/share", XDG_RUNTIME_DIR=f"{work}/runtime")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    frames_path = os.path.join(work, "frames.bin")
    open(frames_path, "wb").close()
    subprocess.run([os.path.join(build, "emulator", "korimet-timer-emulator"), "--device",
                    frames_path, "--count", str(count), "--laps", "30", "--pace", "52",
                    "--seed", "5"], check=True, env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)
    data = open(frames_path, "rb").read()
    frames = [data[i:i + FRAME_BYTES] for i in range(0, len(data), FRAME_BYTES)]

    master, slave = pty.openpty()
    tty.setraw(master)
    tty.setraw(slave)
    listener = subprocess.Popen([os.path.join(build, "cli", "korimet-cli"), "listen",
                                 os.ttyname(slave), "--serve", "127.0.0.1:0"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    drivers = []
    try:
        seen, m = b"", None
        deadline = time.monotonic() + 20
        while m is None:
            if time.monotonic() > deadline or not select.select([listener.stderr], [], [], 10)[0]:
                sys.exit(f"no pit view line: {seen!r}")
            seen += os.read(listener.stderr.fileno(), 4096)
            m = re.search(rb"pit view: http://127\.0\.0\.1:(\d+)/\?code=(\w+)", seen)
        port, code = int(m.group(1)), m.group(2).decode()

        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        for number, (name, page) in enumerate(pages):
            proxy = PageProxy(page, port)
            options = webdriver.ChromeOptions()
            options.binary_location = "/usr/bin/chromium"
            for arg in ("--headless=new", "--no-sandbox", "--disable-gpu",
                        "--window-size=390,844", "--lang=en-US"):
                options.add_argument(arg)
            driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
            drivers.append(driver)
            url = f"http://127.0.0.1:{proxy.port}/?code={code}"
            driver.get(url)
            if number == 1:
                driver.execute_script("localStorage.setItem('korimet.view', 'board')")
                driver.get(url)
            deadline = time.monotonic() + 20
            while driver.execute_script("return document.getElementById('link').className"
                                        " === '' && typeof state !== 'undefined' && !!state") \
                    is not True:
                if time.monotonic() > deadline:
                    sys.exit(f"{name}: the page did not go live")
                time.sleep(0.05)
            driver.execute_script(OBSERVE)

        results = [{"shown": [], "day": []} for _ in pages]
        for frame in frames:
            before = [driver.execute_script("return [window.__shown.length, window.__day.length]")
                      for driver in drivers]
            os.write(master, frame)
            written = time.time() * 1000
            deadline = time.monotonic() + 10
            pending = set(range(len(drivers)))
            while pending:
                if time.monotonic() > deadline:
                    sys.exit("a frame did not reach both pages within 10 s")
                for i in list(pending):
                    shown, day = drivers[i].execute_script(
                        "return [window.__shown, window.__day]")
                    if len(shown) > before[i][0] and len(day) > before[i][1]:
                        results[i]["shown"].append(shown[before[i][0]] - written)
                        results[i]["day"].append(day[before[i][1]] - written)
                        pending.discard(i)
                time.sleep(0.002)
            time.sleep(0.3)

        for (name, page), result in zip(pages, results):
            print(f"{name}: {len(page)} bytes")
            for what, values in (("shown run", result["shown"]),
                                 ("day (list or board)", result["day"])):
                print(f"  frame last byte -> {what}: {len(values)} frames, median "
                      f"{statistics.median(values):.1f} ms, p99 {percentile(values, 0.99):.1f} ms")
        return 0
    finally:
        for driver in drivers:
            driver.quit()
        listener.terminate()
        listener.wait(timeout=10)
        os.close(master)
        os.close(slave)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
