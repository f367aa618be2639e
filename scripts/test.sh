#!/usr/bin/env bash
# Sets up what is missing, builds with tests and runs them twice: under the
# caller's locale and under a comma-decimal one (es_ES.UTF-8).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" test
export QT_QPA_PLATFORM=offscreen
cd "$top/build/test"
jobs=${VELMO_JOBS:-$(nproc)}
echo "== tests (locale ${LC_ALL:-${LANG:-C}})"
ctest --output-on-failure -j "$jobs"
echo "== tests (locale es_ES.UTF-8)"
LC_ALL=es_ES.UTF-8 LANG=es_ES.UTF-8 ctest --output-on-failure -j "$jobs"
