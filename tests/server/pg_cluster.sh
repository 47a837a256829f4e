#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server's store tests: its own data
# folder under $TMPDIR, listening only on a Unix socket in that folder (no
# port, so it never meets another cluster), trusted local access for the
# role "lumo".
#
#   pg_cluster.sh start STATE_FILE   writes the socket folder into STATE_FILE
#   pg_cluster.sh stop STATE_FILE    stops the cluster and removes its folder
#
# PostgreSQL refuses to run as root: as root, the cluster runs as the
# unprivileged user "nobody", which owns its folder. Where the Debian server
# packages are not installed (and cannot be), "skip: WHY" goes into the
# state file and the tests that need the cluster skip with that reason.
set -euo pipefail

cmd=${1:?usage: pg_cluster.sh start|stop STATE_FILE}
state=${2:?usage: pg_cluster.sh start|stop STATE_FILE}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
runas=()
if [[ $(id -u) -eq 0 ]]; then runas=(runuser -u nobody --); fi

stop_cluster() {
  [[ -f $state ]] || return 0
  local dir
  dir=$(cat "$state")
  if [[ -d $dir/data && -n $bindir ]]; then
    "${runas[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  [[ $dir == /* && -d $dir ]] && rm -rf "$dir"
  rm -f "$state"
}

case $cmd in
  start)
    stop_cluster
    mkdir -p "$(dirname "$state")"
    if [[ -z $bindir || ! -x $bindir/initdb || ! -x $bindir/pg_ctl ]]; then
      echo "skip: the PostgreSQL server is not installed here (Debian packages postgresql and libpq-dev; scripts/setup-deps.sh installs them)" >"$state"
      cat "$state"
      exit 0
    fi
    dir=$(mktemp -d "${TMPDIR:-/tmp}/lumo-pg-XXXXXX")
    chmod 755 "$dir"
    if [[ $(id -u) -eq 0 ]]; then chown nobody "$dir"; fi
    if ! "${runas[@]}" "$bindir/initdb" -D "$dir/data" -U lumo --auth=trust -E UTF8 --locale=C.UTF-8 \
        >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log" >&2
      rm -rf "$dir"
      exit 1
    fi
    # fsync off: the tests kill servers, not the machine.
    if ! "${runas[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-k $dir -c listen_addresses='' -c fsync=off -c max_connections=300" start >/dev/null; then
      cat "$dir/server.log" >&2
      rm -rf "$dir"
      exit 1
    fi
    echo "$dir" >"$state"
    echo "PostgreSQL test cluster at $dir"
    ;;
  stop)
    stop_cluster
    ;;
  *)
    echo "usage: pg_cluster.sh start|stop STATE_FILE" >&2
    exit 2
    ;;
esac
