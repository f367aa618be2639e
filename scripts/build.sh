#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh release|test [extra cmake args]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-test}; shift || true
case "$kind" in
  release) dir="$top/build/release"; args=(-DCMAKE_BUILD_TYPE=Release -DVELMO_TESTS=OFF) ;;
  # Tests: assertions on, light optimisation and no debug info, which keeps CI's build short.
  test)    dir="$top/build/test";    args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1" "-DCMAKE_C_FLAGS_DEBUG=-O1" -DVELMO_TESTS=ON) ;;
  *) echo "build.sh: unknown build kind '$kind' (release or test)" >&2; exit 2 ;;
esac
cmake -S "$top" -B "$dir" -G Ninja "${args[@]}" "$@" >/dev/null
cmake --build "$dir" -j "${VELMO_JOBS:-$(nproc)}"
