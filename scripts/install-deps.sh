#!/usr/bin/env bash
# Installs what the given needs take, from deps/debian-packages.txt:
#   scripts/install-deps.sh [run] [test] [fuzz] [package]
# run is always included; with no need given, all four, as before the list
# was split. The Debian packages of those needs that are
# missing are installed; with test, the de_DE.UTF-8 locale the locale test
# needs is generated, and the web form's test driver (playwright-core,
# pinned in web/package-lock.json) comes from npm, never a browser of its
# own: the browser tests drive Debian's Chromium. As root it does the work;
# otherwise it prints the exact command to run.
#
# Where npm is missing or cannot reach its registry, everything else is
# still installed and the browser tests skip; the reason goes to
# build/browser-tests-skipped, which `make test` prints. Under CI
# (CI=true) that is a failure.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
list=$here/deps/debian-packages.txt
skipped=$here/build/browser-tests-skipped

needs=(run)
[ $# -gt 0 ] || set -- test fuzz package
for need in "$@"; do
  grep -qx "\[$need\]" "$list" || { echo "install-deps: no need '$need' in $list" >&2; exit 2; }
  [[ " ${needs[*]} " == *" $need "* ]] || needs+=("$need")
done
has_need() { [[ " ${needs[*]} " == *" $1 "* ]]; }

# The packages of the chosen needs, each once.
wanted_packages() {
  sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list" | awk -v needs=" ${needs[*]} " '
    /^\[.*\]$/ { need = substr($0, 2, length($0) - 2); next }
    index(needs, " " need " ") && !seen[$0]++ { print }'
}

web_test_modules() {
  has_need test || return 0
  mkdir -p "$(dirname "$skipped")"
  rm -f "$skipped"
  [ -d "$here/web/node_modules/playwright-core" ] && return 0
  local reason log node_major
  # web/package-lock.json's playwright-core wants node 20 or later; Debian
  # 12's own is 18, and its npm comes apart from it.
  node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
  if [ "$node_major" -lt 20 ]; then
    reason="it needs node 20 or later, and this node is $(node --version 2>/dev/null || echo missing)"
  elif ! command -v npm >/dev/null 2>&1; then
    reason="npm is not installed"
  else
    log=$(mktemp)
    if (cd "$here/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund \
          --loglevel=error) >"$log" 2>&1; then
      rm -f "$log"
      return 0
    fi
    # npm's own last error line says why, e.g. "npm ERR! code ECONNREFUSED".
    reason="npm ci failed ($(grep -m1 -o 'code [A-Z_0-9]*' "$log" || echo "see npm's log"))"
    [ "${CI:-}" = true ] && cat "$log" >&2
    rm -f "$log"
  fi
  if [ "${CI:-}" = true ]; then
    echo "install-deps: the browser tests need playwright-core from npm, and $reason" >&2
    return 1
  fi
  echo "browser tests skipped: playwright-core could not be installed, $reason" >"$skipped"
  cat "$skipped" >&2
}

mapfile -t wanted < <(wanted_packages)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
need_locale=0
if has_need test; then
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' || need_locale=1
fi

if [ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ]; then
  web_test_modules
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Ostraven needs some Debian packages or the de_DE.UTF-8 locale. Run as root:" >&2
  [ ${#missing[@]} -gt 0 ] && echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  [ $need_locale -eq 1 ] && echo "  sed -i 's/^# *de_DE.UTF-8/de_DE.UTF-8/' /etc/locale.gen && locale-gen" >&2
  exit 1
fi
# apt's own message is kept; when another package manager holds its lock,
# one more line says what to do about it.
apt_get() {
  local log status=0
  log=$(mktemp)
  apt-get "$@" 2>"$log" || status=$?
  cat "$log" >&2
  if [ $status -ne 0 ] && grep -q 'Could not get lock' "$log"; then
    echo "install-deps: another program is installing packages (apt is locked); wait until it has finished, then run this again" >&2
  fi
  rm -f "$log"
  return $status
}
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  DEBIAN_FRONTEND=noninteractive apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ $need_locale -eq 1 ]; then
  grep -q '^de_DE.UTF-8' /etc/locale.gen 2>/dev/null \
    || sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi
web_test_modules
