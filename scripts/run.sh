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
# The demo catalogue beside the programs is announced in the user's settings, as the
# catalogue program does on its own start, so that Velmo finds it from its first run.
"$top/build/release/tools/catalogo/registracatalogo" "$top/build/release/bin" >/dev/null ||
  echo "run.sh: the demo catalogue could not be registered; Velmo starts without it." >&2
cd "$top/build/release/bin"
exec ./velmo "$@"
