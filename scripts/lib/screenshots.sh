# What every screenshot script starts with. Sourced with the shots' folder
# name and the script's own arguments:
#   source "$root/scripts/lib/screenshots.sh" NAME "$@"     ([OUT_DIR] [BUILD_DIR])
# Sets `out` (OUT_DIR, default build/screenshots/NAME, made and absolute),
# `build` (BUILD_DIR, default build/), `work` (a folder removed at exit) and
# `status=0`, and starts the sample pack's content server on a free loopback
# port (LUMO_SERVER_URL, stopped at exit).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=$(mkdir -p "${2:-$root/build/screenshots/$1}" && cd "${2:-$root/build/screenshots/$1}" && pwd)
build=${3:-$root/build}
source "$root/scripts/lib/content-server.sh"
work=$(mktemp -d)
trap 'stop_content_server; rm -rf "$work"' EXIT
start_content_server "$build/server/lumo-content-server" "$build/content-pack" "$work"
status=0
