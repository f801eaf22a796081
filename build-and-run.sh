#!/usr/bin/env bash
# Installs what is missing, builds Tarvane (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tarvane tarvane-cli
exec build/bin/tarvane "$@"
