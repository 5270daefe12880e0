#!/bin/sh
# Start-up of the editor to its first frame beside a bare Qt main window of its size, and beside that
# window showing the same menus and a plain table of 256 rows (tpe_bare_window --grid): CPU time and
# page faults (getrusage, median of RUNS runs) and instructions (callgrind, one run; the count is
# the same every run). Both run on the same platform: offscreen, and xcb under xvfb-run when it is
# installed. Counting instructions leaves out the load of the other programs on the machine.
#   bench/startup/compare.sh BUILD_DIR [RUNS] [offscreen|xcb|all]
# TPE_EDITOR names another build's editor to hold against the same windows (an earlier version).
set -eu
build=$(cd "$1" && pwd)
runs=${2:-15}
platforms=${3:-all} # offscreen, xcb (the script runs itself under xvfb-run for it) or all
exit_lib=$build/bench/libtpe_first_frame_exit.so
bare=$build/bench/tpe_bare_window
editor=${TPE_EDITOR:-$build/app/terravane-palette-editor}
for f in "$exit_lib" "$bare" "$editor"; do
    [ -e "$f" ] || { echo "missing $f: build tpe_first_frame_exit, tpe_bare_window and the editor" >&2; exit 1; }
done

# A fresh home each time: no settings, no unsaved work, no font cache of another run's making
# beyond what the system keeps.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -m 700 "$home/run"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" \
    XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*first-frame.* $1=\([0-9.]*\).*/\1/p"; }

# $1 platform, $2 program, $3 its argument: prints "cpu_ms minflt instructions"
measure() {
    out=$home/out
    : > "$out.cpu"; : > "$out.flt"
    i=0
    while [ $i -lt "$runs" ]; do
        env QT_QPA_PLATFORM="$1" LD_PRELOAD="$exit_lib" "$2" ${3:-} > "$out" 2>&1 || true
        field cpu_ms < "$out" >> "$out.cpu"
        field minflt < "$out" >> "$out.flt"
        i=$((i + 1))
    done
    if [ ! -s "$out.cpu" ]; then
        echo "no first frame from $2 on $1:" >&2
        cat "$out" >&2
        exit 1
    fi
    instr=-
    if command -v valgrind > /dev/null; then
        env QT_QPA_PLATFORM="$1" LD_PRELOAD="$exit_lib" valgrind --tool=callgrind \
            --callgrind-out-file="$home/cg.out" "$2" ${3:-} > "$out" 2>&1 || true
        # The program's own process: a child it starts (the session bus's launcher) counts apart.
        pid=$(sed -n 's/^==\([0-9]*\)== Command:.*/\1/p' "$out")
        instr=$(sed -n "s/^==$pid== Collected : \\([0-9]*\\).*/\\1/p" "$out")
    fi
    echo "$(median < "$out.cpu") $(median < "$out.flt") ${instr:--}"
}

report() {
    b=$(measure "$1" "$bare")
    g=$(measure "$1" "$bare" --grid)
    e=$(measure "$1" "$editor")
    echo "$1 $b $g $e" | awk '{
        printf "%-9s %-14s %10s %10s %14s\n", "platform", "program", "cpu_ms", "faults", "instructions"
        printf "%-9s %-14s %10.1f %10d %14s\n", $1, "bare", $2, $3, $4
        printf "%-9s %-14s %10.1f %10d %14s\n", $1, "same-content", $5, $6, $7
        printf "%-9s %-14s %10.1f %10d %14s\n", $1, "editor", $8, $9, $10
        printf "%-9s %-14s %10.2f %10.2f %14s\n", $1, "editor/bare", $8 / $2, $9 / $3, ($4 + 0 > 0 ? sprintf("%.2f", $10 / $4) : "-")
        printf "%-9s %-14s %10.2f %10.2f %14s\n", $1, "editor/same", $8 / $5, $9 / $6, ($7 + 0 > 0 ? sprintf("%.2f", $10 / $7) : "-")
    }'
}

case $platforms in
offscreen | all) report offscreen ;;
esac
case $platforms in
xcb) report xcb ;;
all)
    if command -v xvfb-run > /dev/null; then
        xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$build" "$runs" xcb
    fi
    ;;
esac
