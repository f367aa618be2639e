#!/usr/bin/env bash
# Sets up what is missing, builds with tests and runs them twice: under the
# caller's locale and under a comma-decimal one (es_ES.UTF-8); then the non-GUI
# tests once more under AddressSanitizer and UBSan.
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
echo "== non-GUI tests under AddressSanitizer and UBSan"
core=(test_plataforma_base test_plataforma_bd test_plataforma_dbase test_common test_projectdb
      test_calculation test_dxf test_reports_rtf)
"$top/scripts/build.sh" asan "${core[@]}"
cd "$top/build/asan"
labels=$(IFS='|'; echo "^(${core[*]})\$")
ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -L "$labels"
