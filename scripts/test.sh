#!/usr/bin/env bash
# Builds everything and runs every test. In CI (CI=true) warnings are errors and the build is
# sanitized (AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
preset=default
[ "${CI:-}" = "true" ] && preset=ci-asan

# Tests never touch the real home folder or a sound card.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CACHE_HOME="$scratch/cache" XDG_DATA_HOME="$scratch/data"
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
export SDL_AUDIODRIVER=dummy
export CCACHE_DIR="${CCACHE_DIR:-/tmp/pinfall-ccache}"

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# Window tests need a display; give them a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$(nproc)"
else
    ctest --preset "$preset" -j "$(nproc)"
fi
