#!/usr/bin/env bash
# Runs one fuzz harness (level, script or prefs; "all" for each in turn) for SECONDS, building the
# clang fuzz tree first. Anything after SECONDS goes to libFuzzer (-workers=4 -jobs=4, -runs=N).
# SECONDS 0 sets no time limit (use -runs=N then).
#
#     scripts/fuzz.sh level 600
#     scripts/fuzz.sh all 0 -runs=20000
#
# New inputs worth keeping go to build/fuzz/corpus/TARGET (the shipped files are the seeds and are
# never written to); crashes, leaks and slow inputs to build/fuzz/artifacts/TARGET/. A crash found
# here belongs in the ordinary tests as a fixture once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
    echo "usage: scripts/fuzz.sh level|script|prefs|all SECONDS [libFuzzer options…]" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2
if ! command -v clang++-14 >/dev/null; then
    echo "scripts/fuzz.sh: clang++-14 is needed (apt-get install clang-14 libclang-rt-14-dev)" >&2
    exit 1
fi
export CCACHE_DIR="${CCACHE_DIR:-/tmp/pinfall-ccache}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-6}" >/dev/null

seeds() {
    case $1 in
        level) echo assets/Levels assets/Prefabs/Objects fuzz/seeds/level tests/fixtures/BadLevels tests/fixtures/Fuzz/level ;;
        script) echo fuzz/seeds/script tests/fixtures/Fuzz/script ;;
        prefs) echo fuzz/seeds/prefs tests/fixtures/Fuzz/prefs ;;
    esac
}

run() {
    local name=$1 corpus=build/fuzz/corpus/$1 artifacts=build/fuzz/artifacts/$1
    shift
    mkdir -p "$corpus" "$artifacts"
    local dirs=()
    for d in $(seeds "$name"); do [ -d "$d" ] && dirs+=("$d"); done
    local limit=()
    [ "$seconds" != 0 ] && limit=(-max_total_time="$seconds")
    # A level that takes seconds to step six frames is a fault too, not only a crash. Two frames
    # of each allocation's stack: a level that pours makes hundreds of copies, and with every core
    # busy it ran about a fifth faster so. Run the harness on a crash directly to see them whole.
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:malloc_context_size=2}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
        "build/fuzz/fuzz/fuzz_$name" "$corpus" "${dirs[@]}" -dict="fuzz/$name.dict" -max_len=65536 \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1 \
        "${limit[@]}" "$@"
}

case $target in
    all) for t in level script prefs; do run "$t" "$@"; done ;;
    level | script | prefs) run "$target" "$@" ;;
    *)
        echo "scripts/fuzz.sh: no harness '$target' (level, script, prefs or all)" >&2
        exit 2
        ;;
esac
