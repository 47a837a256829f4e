#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and runs with, and the npm
# packages of the browser test (tests/server/browser, from its lock file).
# Idempotent: packages already present are skipped, so a second run costs one
# dpkg query and one look at node_modules.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ca-certificates python3
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libsndfile1-dev libxcb1-dev
  libharfbuzz-dev libharfbuzz-bin libfribidi-dev libfreetype-dev
  libzstd-dev libbox2d-dev libcurl4-openssl-dev libsqlite3-dev sqlite3
  libcpp-httplib-dev libssl-dev zlib1g-dev libbrotli-dev nlohmann-json3-dev
  postgresql libpq-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core librsvg2-bin espeak-ng sox libsox-fmt-base libsox-fmt-mp3 lame ffmpeg
  xvfb xauth curl libx11-dev libxtst-dev libnotify4 chromium nodejs
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
)
if [[ "${LUMO_BENCH_TOOLS:-0}" == 1 ]]; then
  PACKAGES+=(wrk nginx-light)
fi
# fuzz/run.sh: libFuzzer with ASan and UBSan comes with clang.
if [[ "${LUMO_FUZZ_TOOLS:-0}" == 1 ]]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev)
fi

# Debian's npm, unless the installed nodejs brings its own.
if ! command -v npm >/dev/null; then PACKAGES+=(npm); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} > 0)); then
  SUDO=()
  if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi
  echo "setup-deps: installing ${missing[*]}" >&2
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Playwright's driver only (playwright-core): it drives Debian's chromium and
# downloads no browser of its own.
browser_test="$ROOT/tests/server/browser"
version_of() { node -p "require(process.argv[1]).$2" "$(realpath "$1" 2>/dev/null)" 2>/dev/null || true; }
want=$(version_of "$browser_test/package-lock.json" 'packages["node_modules/playwright-core"].version')
have=$(version_of "$browser_test/node_modules/playwright-core/package.json" version)
if [[ -z "$have" || "$have" != "$want" ]]; then
  echo "setup-deps: installing the npm packages of $browser_test" >&2
  npm ci --prefix "$browser_test" --no-audit --no-fund --loglevel=error
fi
