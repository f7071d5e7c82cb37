#!/usr/bin/env bash
# Builds (installing what is missing) and starts QMX ERP on its default embedded SQLite database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec ./build/qmx "$@"
