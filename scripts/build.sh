#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh release|test|asan [target ...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-test}; shift || true
case "$kind" in
  release) dir="$top/build/release"; args=(-DCMAKE_BUILD_TYPE=Release -DVELMO_TESTS=OFF) ;;
  # Tests: assertions on, light optimisation and no debug info, which keeps CI's build short.
  test)    dir="$top/build/test";    args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1" "-DCMAKE_C_FLAGS_DEBUG=-O1" -DVELMO_TESTS=ON) ;;
  # The non-GUI libraries' tests under AddressSanitizer and UBSan: memory faults in file,
  # database and calculation code fail the run instead of passing by luck.
  asan)    dir="$top/build/asan";    san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
           args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 $san" "-DCMAKE_C_FLAGS_DEBUG=-O1 $san"
                 "-DCMAKE_EXE_LINKER_FLAGS=$san" -DVELMO_TESTS=ON) ;;
  *) echo "build.sh: unknown build kind '$kind' (release, test or asan)" >&2; exit 2 ;;
esac
# Arguments after the kind name the targets to build (all when none).
# Compiler-cache entries are keyed on paths relative to the checkout, so a fresh clone in
# another folder (as CI makes) reuses what an earlier build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}"
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake -S "$top" -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j "${VELMO_JOBS:-$(nproc)}" "${targets[@]}"
