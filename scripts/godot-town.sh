#!/usr/bin/env bash
# What our client takes to draw the demo town beside what Godot 3 takes to
# draw the same town (bench/godot_town.cpp writes it as a Godot scene), in
# the same conditions: a window of 1280 x 720 on one X display (a virtual
# one when DISPLAY is unset), software OpenGL (LIBGL_ALWAYS_SOFTWARE=1,
# LP_NUM_THREADS=4), both held to the same four cores, 60 frames a second
# at most, no vsync. Each run lasts 36 s; its processor time (utime + stime
# of all its threads, /proc/PID/stat) is read from 14 s on for 20 s, as
# BM_WindowClient/Town does, with its main thread's and the driver's threads'
# share, its frames a second and the processor time of one frame.
#
#   scripts/godot-town.sh [-p PRESET] [-c CORES] [-n ROUNDS] [-d GLES3|GLES2]...
#
# -c: four cores, as taskset takes them (default: the four least busy ones
# over two seconds); -n: rounds, each our client then Godot (3); -d: Godot's
# video driver, repeatable (default GLES3 and GLES2). Not part of the tests:
# it needs Godot 3 (apt-get install godot3).
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
preset=default
cores=""
rounds=3
drivers=()
while getopts "p:c:n:d:h" opt; do
    case $opt in
        p) preset=$OPTARG ;;
        c) cores=$OPTARG ;;
        n) rounds=$OPTARG ;;
        d) drivers+=("$OPTARG") ;;
        *) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
[ ${#drivers[@]} -gt 0 ] || drivers=(GLES3 GLES2)

if ! command -v godot3 > /dev/null; then
    echo "godot-town: godot3 is not installed; install it with: sudo apt-get install -y godot3" >&2
    exit 1
fi
for tool in taskset Xvfb; do
    if [ "$tool" = Xvfb ] && [ -n "${DISPLAY:-}" ]; then continue; fi
    command -v $tool > /dev/null || { echo "godot-town: $tool is missing" >&2; exit 1; }
done

build=build/$preset
[ -d "$build" ] || cmake --preset "$preset"
cmake --build --preset "$preset" -j 6 --target bench_godot_town empire empire-standin > /dev/null

settle=14 window=20 total=36
scratch=$(mktemp -d /tmp/godot-town.XXXXXX)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

# A display of our own when there is none.
if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 60 99); do
        [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
    done
    Xvfb "$display" -screen 0 1920x1080x24 > "$scratch/xvfb.log" 2>&1 &
    pids+=($!)
    export DISPLAY=$display
    sleep 1
fi

# The four least busy cores.
if [ -z "$cores" ]; then
    a=$(grep '^cpu[0-9]' /proc/stat); sleep 2; b=$(grep '^cpu[0-9]' /proc/stat)
    cores=$(paste <(echo "$a") <(echo "$b") | awk '{
        busy = ($13 + $14 + $15 + $18 + $19) - ($2 + $3 + $4 + $7 + $8)
        all = 0; for (i = 13; i <= 22; i++) all += $i; for (i = 2; i <= 11; i++) all -= $i
        printf "%s %.3f\n", substr($1, 4), all ? busy / all : 0 }' | sort -k2 -n | head -4 | cut -d' ' -f1 |
        sort -n | paste -sd, -)
fi

# The scene, in a copy of the Godot project in the build tree.
project=$build/bench/godot_town
mkdir -p "$project"
cp bench/godot_town/project.godot bench/godot_town/town.gd "$project/"
"$build/bench/bench_godot_town" "$project/town.tscn" "$settle"

# Processor ticks of a process: "all main driver", driver the llvmpipe threads.
ticks() {
    local pid=$1 all main driver=0 t
    all=$(sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }')
    main=$(sed 's/.*) //' "/proc/$pid/task/$pid/stat" | awk '{ print $12 + $13 }')
    for t in /proc/$pid/task/*; do
        case $(cat "$t/comm" 2> /dev/null) in
            llvmpipe*) driver=$((driver + $(sed 's/.*) //' "$t/stat" | awk '{ print $12 + $13 }'))) ;;
        esac
    done
    echo "$all $main $driver"
}

# Measures the process just started (pid $1, output in $2): prints
# "process% main% driver% fps ms", ms the processor time of a frame.
measure() {
    local pid=$1 out=$2 hz before after t0 t1 fps
    hz=$(getconf CLK_TCK)
    sleep $settle
    before=$(ticks "$pid"); t0=$(date +%s.%N)
    sleep $window
    after=$(ticks "$pid"); t1=$(date +%s.%N)
    wait "$pid" || { echo "godot-town: the run failed, see $out" >&2; cat "$out" >&2; exit 1; }
    # Godot: the frames of the measured window; our client: of the whole run.
    fps=$(awk '/^window: / { print $2 / $5; found = 1; exit } END { if (!found) exit 1 }' "$out" ||
          awk '/ran [0-9]+ frames/ { sub(/.*ran /, ""); n = $1; sub(/.*\(/, ""); print n / $1 }' "$out" | tail -1)
    echo "$before $after $t0 $t1 $hz $fps" | awk '{
        s = $8 - $7; p = 100 * ($4 - $1) / $9 / s
        printf "%7.1f %6.1f %6.1f %5.1f %6.1f\n", p, 100 * ($5 - $2) / $9 / s, 100 * ($6 - $3) / $9 / s, $10,
            ($10 > 0 ? 10 * p / $10 : 0) }'
}

env_gl=(env LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=4)

ours() {
    local port data out=$scratch/client.log
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "$build/standin/empire-standin" --scenario standin/scenarios/demo --port "$port" \
        --log "$scratch/requests.log" > "$scratch/standin.log" 2>&1 &
    local server=$!
    pids+=($server)
    sleep 0.5
    data=$scratch/data; rm -rf "$data"; mkdir -p "$data"
    # The login of BM_WindowClient/Town.
    "$build/bench/bench_godot_town" --login > "$scratch/rest.script"
    taskset -c "$cores" "${env_gl[@]}" XDG_DATA_HOME="$data" "$build/app/empire" --server "http://127.0.0.1:$port" \
        --script "$scratch/rest.script" --seconds $total > "$out" 2>&1 &
    measure $! "$out"
    kill "$server" 2> /dev/null || true
    wait "$server" 2> /dev/null || true
}

godot() {
    local out=$scratch/godot.log
    taskset -c "$cores" "${env_gl[@]}" XDG_DATA_HOME="$scratch/godot-data" XDG_CONFIG_HOME="$scratch/godot-config" \
        TOWN_SETTLE=$settle TOWN_WINDOW=$window TOWN_TOTAL=$total \
        godot3 --path "$project" --resolution 1280x720 --video-driver "$1" > "$out" 2>&1 &
    measure $! "$out"
}

echo "cores $cores, display $DISPLAY; per cent of a core over ${window} s from ${settle} s: the process," \
    "its main thread, the driver's threads; frames a second; ms: processor time a frame"
printf '%-5s %-13s %7s %6s %6s %5s %6s  %s\n' round program process main driver fps ms load
for r in $(seq 1 "$rounds"); do
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    figures=$(ours) || exit 1
    printf '%-5s %-13s %s  %s\n' "$r" "client" "$figures" "$load"
    for d in "${drivers[@]}"; do
        load=$(cut -d' ' -f1-3 /proc/loadavg)
        figures=$(godot "$d") || exit 1
        printf '%-5s %-13s %s  %s\n' "$r" "godot $d" "$figures" "$load"
    done
done
