#!/usr/bin/env bash
# The lines of the game's folders that the fuzz targets reach:
#   scripts/fuzz-coverage.sh SECONDS [TARGET...]
#   scripts/fuzz-coverage.sh --report
#   scripts/fuzz-coverage.sh --lines FILE...
# The first builds the plain driver with gcc's coverage counters
# (build/coverage), runs each target (all of them by default) for SECONDS
# from a fixed seed (SEED=N for another), four at a time (JOBS=N for another
# number), then prints, for every source file of shell/, town/, warfare/,
# market/, social/, guidance/ and common/ that holds code, its lines of code
# and the share of them that ran, and the total; a file under 60 % is
# marked. --report prints that table again for the last run; --lines prints
# the lines of the files named (shell/loading.cpp) that the last run did not
# reach. It needs what scripts/deps.sh installs: gcc, with its gcov, whose
# reports python3 reads, cmake and ninja. ccache serves as the compiler
# launcher when it is there (or the one CMAKE_CXX_COMPILER_LAUNCHER names,
# when that is there); without one the files compile plainly.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/coverage
report=$build/gcov

# Every line of code of the game's folders and whether it ran, merged over
# the reports of every object file: "file<TAB>line<TAB>0|1", one a line.
lines() {
  python3 -c '
import gzip, json, os, sys
report, root = sys.argv[1], os.path.realpath(sys.argv[2])
folders = ("shell/", "town/", "warfare/", "market/", "social/", "guidance/", "common/")
lines = {}
for name in os.listdir(report):
    if not name.endswith(".gcov.json.gz"):
        continue
    with gzip.open(os.path.join(report, name), "rt") as f:
        doc = json.load(f)
    cwd = doc.get("current_working_directory", root)
    for entry in doc.get("files", []):
        path = os.path.realpath(os.path.join(cwd, entry["file"]))
        if not path.startswith(root + os.sep):
            continue
        rel = os.path.relpath(path, root)
        if not rel.startswith(folders):
            continue
        seen = lines.setdefault(rel, {})
        for l in entry.get("lines", []):
            n = l["line_number"]
            seen[n] = seen.get(n, False) or l["count"] > 0
for rel in sorted(lines):
    for n in sorted(lines[rel]):
        print(f"{rel}\t{n}\t{int(lines[rel][n])}")
' "$report" "$PWD"
}

# The share of each file's lines of code that ran, and the total.
summary() {
  lines | python3 -c '
import sys
files = {}
for line in sys.stdin:
    rel, n, ran = line.rstrip("\n").split("\t")
    f = files.setdefault(rel, [0, 0])
    f[0] += 1
    f[1] += int(ran)
total = reached = 0
under = []
print("%-52s %6s %8s %7s" % ("file", "lines", "reached", "share"))
for rel in sorted(files):
    n, r = files[rel]
    total += n
    reached += r
    share = 100.0 * r / n
    if share < 60:
        under.append(rel)
    print("%-52s %6d %8d %6.1f%%%s" % (rel, n, r, share, "  < 60 %" if share < 60 else ""))
print("%-52s %6d %8d %6.1f%%" % ("total", total, reached, 100.0 * reached / total if total else 0.0))
print("%d file(s) under 60 %%%s" % (len(under), ": " + ", ".join(under) if under else ""))
'
}

if [ "${1:-}" = "--report" ]; then
  summary
  exit 0
fi

if [ "${1:-}" = "--lines" ]; then
  shift
  if [ ! -d "$report" ]; then
    echo "no coverage run yet: run scripts/fuzz-coverage.sh SECONDS first" >&2
    exit 2
  fi
  all=$(lines)
  for f in "$@"; do
    awk -F'\t' -v f="$f" '$1 == f && $3 == 0 { print $2 }' <<<"$all" | while read -r n; do
      printf '%s:%s: %s\n' "$f" "$n" "$(sed -n "${n}p" "$f")"
    done
  done
  exit 0
fi

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "usage: scripts/fuzz-coverage.sh SECONDS [TARGET...] | --lines FILE..." >&2
  exit 2
fi
seconds=$1
shift
jobs=${JOBS:-4}
seed=${SEED:-1}
# Named on the command line every time, so that a build folder configured
# with a launcher that has gone since does not keep asking for it.
lanceur=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
command -v "$lanceur" >/dev/null 2>&1 || lanceur=
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMPIRE_BENCH=OFF -DEMPIRE_SDL=OFF \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$lanceur" -DCMAKE_C_COMPILER_LAUNCHER="$lanceur" \
  -DCMAKE_CXX_FLAGS="--coverage" -DCMAKE_C_FLAGS="--coverage" \
  -DCMAKE_EXE_LINKER_FLAGS="--coverage" >/dev/null
cmake --build "$build" --target empire_fuzz -j "${BUILD_JOBS:-6}" >/dev/null
fuzzer=$build/fuzz/empire_fuzz

find "$build" -name '*.gcda' -delete
targets=("$@")
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < <("$fuzzer" --list)
logs=$build/fuzz-logs
mkdir -p "$logs"
echo "running ${targets[*]} for $seconds s each, $jobs at a time" >&2
# The counters of processes that end together are merged by gcc's runtime.
# A fault found stops a target early; its input is kept in $build/fuzz-faults.
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} sh -c \
  "'$fuzzer' {} --seconds '$seconds' --seed '$seed' --timeout 30 --out '$build/fuzz-faults' \
     > '$logs/{}.log' 2>&1 || echo 'fuzz-coverage: {} stopped on a fault (see $logs/{}.log)' >&2"

rm -rf "$report"
mkdir -p "$report"
(cd "$report" && find "$OLDPWD/$build" -name '*.gcda' -print0 |
  xargs -0 -n 64 gcov --json-format --preserve-paths >/dev/null 2>&1 || true)

summary
