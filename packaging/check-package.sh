#!/usr/bin/env bash
# Checks what `cmake --install` and `cpack` make from a finished build:
#   check-package.sh install|desktop|metainfo|deb BUILD_DIR APP_ID VERSION
# Each run works in its own temporary directory, so a parallel ctest cannot
# mix two runs up. A missing validator skips (77) on a workstation but fails
# in CI (CI=true), where it must have been installed.
set -euo pipefail
what=$1 build=$2 id=$3 version=$4

fail() { echo "FAIL: $*" >&2; exit 1; }
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    [ "${CI:-}" = true ] && fail "$tool is missing; deps/debian-packages.txt lists its package"
    echo "SKIP: $tool is missing (see deps/debian-packages.txt)"
    exit 77
  done
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ostraven-$what.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root

# Everything the program installs, and nothing else.
expected="usr/bin/ostraven
usr/share/applications/$id.desktop
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/metainfo/$id.metainfo.xml"

install_tree() {
  DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
}

# A PNG's width and height, as "WxH", from its header.
png_size() {
  local w h
  read -r w h < <(od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  echo "${w}x${h}"
}

case $what in
install)
  install_tree
  got=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
  [ "$got" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$got") || true)"
  [ -x "$root/usr/bin/ostraven" ] || fail "usr/bin/ostraven is not executable"
  for size in 16x16 32x32 48x48 256x256; do
    icon=$root/usr/share/icons/hicolor/$size/apps/$id.png
    [ "$(png_size "$icon")" = "$size" ] || fail "$size icon is $(png_size "$icon")"
  done
  grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo's release is not version $version"
  echo "$got"
  ;;
desktop)
  need desktop-file-validate
  install_tree
  file=$root/usr/share/applications/$id.desktop
  # The validator exits 0 on warnings, hints and even some errors; any of
  # them, such as a missing main category, is a fault here.
  out=$(desktop-file-validate "$file" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate:
$out"
  grep -qx "Icon=$id" "$file" || fail "the desktop entry's icon is not $id"
  echo "desktop-file-validate: $id.desktop passed"
  ;;
metainfo)
  need appstreamcli
  install_tree
  appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
  # The tree check also ties the metainfo to the installed desktop entry and icons.
  appstreamcli validate-tree --no-net "$root"
  ;;
deb)
  need dpkg-deb dpkg-shlibdeps file
  arch=$(dpkg --print-architecture)
  # Package what is already built: cpack's own install step would first run
  # a build of the whole tree. The install script, prefix and stripping are
  # those cpack uses for the project.
  cat >"$tmp/CPackConfig.cmake" <<END
include("$build/CPackConfig.cmake")
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALL_SCRIPTS "$build/cmake_install.cmake")
set(CPACK_INSTALL_PREFIX /usr)
set(CMAKE_INSTALL_DO_STRIP 1)
END
  cpack --config "$tmp/CPackConfig.cmake" -G DEB -B "$tmp/package" >"$tmp/cpack.log" 2>&1 \
    || { cat "$tmp/cpack.log"; fail "cpack failed"; }
  deb=$tmp/package/ostraven_${version}_$arch.deb
  [ -f "$deb" ] || { cat "$tmp/cpack.log"; fail "no $(basename "$deb")"; }
  info=$(dpkg-deb --info "$deb")
  contents=$(dpkg-deb --contents "$deb")
  echo "$info"
  echo "$contents"
  grep -qx " Package: ostraven" <<<"$info" || fail "the package is not named ostraven"
  grep -qx " Version: $version" <<<"$info" || fail "the package version is not $version"
  # Dependencies that dpkg-shlibdeps found in the binary, not typed by hand.
  depends=$(grep '^ Depends:' <<<"$info") || fail "the package has no Depends"
  for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib"
  done
  grep -q '^-rwxr-xr-x root/root .* \./usr/bin/ostraven$' <<<"$contents" \
    || fail "usr/bin/ostraven is not packaged as an executable owned by root"
  files=$(awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' <<<"$contents" | LC_ALL=C sort)
  [ "$files" = "$expected" ] || fail "packaged files differ:
$(diff <(echo "$expected") <(echo "$files") || true)"
  ;;
*)
  fail "unknown check: $what"
  ;;
esac
