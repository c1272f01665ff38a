#!/usr/bin/env bash
# Installs the Debian packages listed in deps/debian-packages.txt that are
# missing, and generates the de_DE.UTF-8 locale the locale test needs.
# As root it does the work; otherwise it prints the exact command to run.
# Then it installs the web form's test driver (playwright-core, pinned in
# web/package-lock.json) from npm, never a browser of its own: the browser
# tests drive Debian's Chromium.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
web_test_modules() {
  [ -d "$here/web/node_modules/playwright-core" ] && return 0
  command -v npm >/dev/null 2>&1 || return 0
  (cd "$here/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}
mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/deps/debian-packages.txt" | tr -d ' ')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
need_locale=0
locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' || need_locale=1

if [ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ]; then
  web_test_modules
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Ostraven needs some Debian packages or the de_DE.UTF-8 locale. Run as root:" >&2
  [ ${#missing[@]} -gt 0 ] && echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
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
