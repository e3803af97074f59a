#!/usr/bin/env bash
# What a screen reader meets: walks the main window, the library window, the lap corrections,
# the pit view and the About box through AT-SPI (accessibility_walk.py) under a virtual X
# server and a private session bus, in Japanese and in English. The pit view serves only
# inside a network namespace of loopback alone; where none can be made, its window is left out.
set -euo pipefail
: "${KORIMET_BUILD:?}" "${KORIMET_SOURCE:?}"

program="$KORIMET_BUILD/korimet"
walk="$KORIMET_SOURCE/tests/e2e/accessibility_walk.py"
first="$KORIMET_SOURCE/tests/data/example.krt"
second="$KORIMET_SOURCE/tests/data/target_32_laps_cp932.krt"
[ -x "$program" ] || { echo "accessibility: $program is not built" >&2; exit 1; }
missing=()
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(at-spi2-core)
command -v dbus-run-session >/dev/null || missing+=(dbus-daemon)
command -v xdotool >/dev/null || missing+=(xdotool)
if [ ${#missing[@]} -gt 0 ]; then
    echo "accessibility: missing ${missing[*]}; scripts/bootstrap installs them" >&2
    exit 1
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/home/data"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/cwd" "$work/runs/2026-12-10" "$work/runs/2026-12-11"
chmod 700 "$XDG_RUNTIME_DIR"
# Two runs in the library, so its table and trend chart have something to say.
cp "$first" "$work/runs/2026-12-10/101500-car12-test.krt"
cp "$second" "$work/runs/2026-12-11/143000-car07-test.krt"
cp "$second" "$work/second.krt"
cd "$work/cwd"  # no template file here
unset LC_ALL LC_MESSAGES

pit=0
if unshare -n true 2>/dev/null; then pit=1; else
    echo "accessibility: note: no network namespace can be made here; the pit view is left out" >&2
fi

status=0
for language in ja en; do
    if [ "$language" = ja ]; then export LANG=ja_JP.UTF-8; else export LANG=C.UTF-8; fi
    export XDG_CONFIG_HOME="$work/config-$language"
    mkdir -p "$XDG_CONFIG_HOME/Korimet"
    printf '[Library]\nFolder=%s\n' "$work/runs" >"$XDG_CONFIG_HOME/Korimet/Korimet.conf"
    run=(timeout 180 xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session --
         /usr/bin/python3 "$walk" "$program" "$first" "$work/second.krt" "$language")
    if [ "$pit" = 1 ]; then
        KORIMET_WALK_PIT=1 unshare -n bash -c 'ip link set lo up && exec "$@"' walk "${run[@]}" ||
            status=1
    else
        "${run[@]}" || status=1
    fi
done
exit "$status"
