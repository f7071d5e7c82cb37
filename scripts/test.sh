#!/usr/bin/env bash
# Builds everything (installing what the program and the tests need), starts a private PostgreSQL
# on 127.0.0.1, runs the whole suite: core tests on SQLite and on PostgreSQL, window tests
# offscreen. Stops the server at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test

PGBIN=/usr/lib/postgresql/15/bin
PGPORT=${QMX_TEST_PGPORT:-55432}
PGRUN=$(mktemp -d)
chmod 755 "$PGRUN"
if [ "$(id -u)" -eq 0 ]; then
  chown postgres:postgres "$PGRUN"; AS_PG=(runuser -u postgres --)
else
  AS_PG=()
fi
stop_pg() {
  "${AS_PG[@]}" "$PGBIN/pg_ctl" -D "$PGRUN/data" -m fast stop >/dev/null 2>&1 || true
  rm -rf "$PGRUN"
}
trap stop_pg EXIT
"${AS_PG[@]}" "$PGBIN/initdb" -D "$PGRUN/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync >/dev/null
"${AS_PG[@]}" "$PGBIN/pg_ctl" -D "$PGRUN/data" -l "$PGRUN/server.log" -w -t 30 \
  -o "-k $PGRUN -p $PGPORT -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null

export QMX_TEST_PG="postgresql://127.0.0.1:$PGPORT/postgres?user=postgres"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
# A migrated template makes each PostgreSQL test's fresh database a fast copy.
./build/qmx --init-db --db "postgresql://127.0.0.1:$PGPORT/qmx_template?user=postgres" >/dev/null

cd build
# --no-tests=error: a configuration that lost the tests fails instead of passing empty.
ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
