#!/usr/bin/env bash
# Sets up what is missing, builds a release build and starts Velmo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: Velmo is built ($top/build/release/bin/velmo) but there is no display to show it on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  exit 1
fi
cd "$top/build/release/bin"
exec ./velmo "$@"
