#!/bin/sh
# Runs a fuzz target for a short fixed time over its seed inputs.
# $1 target, $2 work folder (new inputs go there), $3 seed folder.
set -e
rm -rf "$2"
mkdir -p "$2"
exec "$1" -artifact_prefix="$2/" -max_total_time=20 -timeout=5 -rss_limit_mb=1024 -print_final_stats=1 "$2" "$3"
