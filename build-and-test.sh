#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a Release build,
# once more with the address, undefined-behaviour and float-cast-overflow sanitizers, then each
# fuzz target of the file readers for a short while. No display is needed.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
# Once more under a locale whose decimal separator is the comma.
LC_ALL=fr_FR.UTF-8 ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVANE_SANITIZE=ON \
      -DTARVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
# Leaks are looked for too; scripts/lsan.supp names the only ones let through (the system's).
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Each reader's fuzz target for a short while (scripts/fuzz.sh SECONDS runs them for longer).
scripts/fuzz.sh "${TARVANE_FUZZ_SECONDS:-15}"
