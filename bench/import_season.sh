#!/usr/bin/env bash
# Importing a season with korimet-cli under /usr/bin/time -v: wall time and peak memory of the
# import, of `runs --json` over the library it made, and of a second import (all already
# there), for each number of files. The memory should hardly grow with the files.
# usage: bench/import_season.sh BUILD_DIR [FILES...]   (default 1000 10000)
set -euo pipefail
build=${1:?usage: bench/import_season.sh BUILD_DIR [FILES...]}
shift
if (($#)); then sizes=("$@"); else sizes=(1000 10000); fi
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }
cli=$build/cli/korimet-cli

measure() { # label, command...
    local label=$1 report
    shift
    report=$( { /usr/bin/time -v "$@" > /dev/null; } 2>&1 ) || true
    printf '%-22s %10s  %8s KiB peak\n' "$label" \
        "$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' <<<"$report")" \
        "$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report")"
}

for files in "${sizes[@]}"; do
    work=$(mktemp -d)
    mkdir -p "$work/config" "$work/data"
    "$build/bench/korimet_import_season" --make "$work" "$files"
    find "$work/season" -type f -exec cat {} + > /dev/null  # warm the cache
    export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data LANG=C.UTF-8
    echo "$files files:"
    measure "import" "$cli" import "$work/season" --library "$work/library" --json
    measure "runs --json" "$cli" runs --library "$work/library" --json
    measure "import again" "$cli" import "$work/season" --library "$work/library" --json
    rm -rf "$work"
done
