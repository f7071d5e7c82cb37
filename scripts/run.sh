#!/usr/bin/env bash
# Builds the program (installing what it needs) and starts QMX ERP on its default embedded SQLite
# database. Installs no test packages and changes no system configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
exec ./build/qmx "$@"
