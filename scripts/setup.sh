#!/usr/bin/env bash
# Installs the Debian packages a side needs (only those missing), then configures ./build and
# builds it. Non-interactive, as root or with sudo; safe to run again.
#   setup.sh run    what building and running the program needs; builds the qmx program only
#   setup.sh test   adds the tests' and benchmarks' packages; builds everything
# Both sides share ./build, so the test build reuses the program's objects.
set -euo pipefail
cd "$(dirname "$0")/.."

# Building and running the program (translations and icons, drawn through the SVG plugin, are
# loaded at run time; the SQLite
# and libpq headers because the program talks to both libraries directly; zlib for .xlsx imports;
# pg_dump, pg_restore and psql of postgresql-client make and restore backups of a PostgreSQL database).
RUN_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  libqt6sql6-psql libgl-dev libxlsxwriter-dev liborcus-dev libboost-dev libsodium-dev
  libsqlite3-dev libpq-dev zlib1g-dev postgresql-client fonts-noto-cjk qt6-translations-l10n breeze-icon-theme libqt6svg6)
# Tests and benchmarks: a private PostgreSQL server, GoogleTest, Google Benchmark, pdftotext for
# the printed PDFs.
TEST_PACKAGES=(postgresql libgtest-dev libbenchmark-dev poppler-utils)

case "${1:-}" in
  run) packages=("${RUN_PACKAGES[@]}"); targets=(--target qmx) ;;
  test) packages=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"); targets=() ;;
  *) echo "usage: bash scripts/setup.sh run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=()
  [ "$(id -u)" -eq 0 ] || SUDO=(sudo)
  if [[ " ${missing[*]} " == *" postgresql "* ]]; then
    # The tests start private servers: keep the package from creating and starting a cluster.
    "${SUDO[@]}" mkdir -p /etc/postgresql-common
    grep -qs '^create_main_cluster *= *false' /etc/postgresql-common/createcluster.conf ||
      echo 'create_main_cluster = false' | "${SUDO[@]}" tee -a /etc/postgresql-common/createcluster.conf >/dev/null
  fi
  "${SUDO[@]}" apt-get update -q
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Without GoogleTest or Google Benchmark the configuration leaves the tests or benchmarks out.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build "${targets[@]}"
