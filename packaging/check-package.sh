#!/usr/bin/env bash
# Checks what `cmake --install` makes from a finished build, and the Debian
# package that dpkg-buildpackage makes from the sources:
#   check-package.sh install|desktop|metainfo|help|debbuild|deb|builddeps|lintian|debtests \
#     BUILD_DIR APP_ID VERSION SOURCE_DIR
# debbuild makes the package in BUILD_DIR/packaging/deb, and the four after
# it check that package and its build. Each run works in its own temporary directory, so
# a parallel ctest cannot mix two runs up. A missing validator skips (77) on a
# workstation but fails in CI (CI=true), where it must have been installed.
set -euo pipefail
what=$1 build=$2 id=$3 version=$4 src=$5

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
usr/bin/ostraven-cli
usr/share/applications/$id.desktop
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/ostraven-cli.1.gz
usr/share/man/man1/ostraven.1.gz
usr/share/metainfo/$id.metainfo.xml
usr/share/ostraven/help/about.png
usr/share/ostraven/help/about@2x.png
usr/share/ostraven/help/form.png
usr/share/ostraven/help/form@2x.png
usr/share/ostraven/help/index.html
usr/share/ostraven/help/message.png
usr/share/ostraven/help/message@2x.png
usr/share/ostraven/help/pointing.png
usr/share/ostraven/help/pointing@2x.png
usr/share/ostraven/help/skew.svg
usr/share/ostraven/help/solution.png
usr/share/ostraven/help/solution@2x.png
usr/share/ostraven/help/sun.svg
usr/share/ostraven/help/topic-131172.html
usr/share/ostraven/help/topic-131174.html
usr/share/ostraven/help/topic-131201.html
usr/share/ostraven/help/topic-131202.html
usr/share/ostraven/help/topic-131203.html
usr/share/ostraven/help/web-phone.png
usr/share/ostraven/help/window-menu.png
usr/share/ostraven/help/window-menu@2x.png
usr/share/ostraven/magnetic/wmm2025.wmm
usr/share/ostraven/magnetic/wmm2025.wmm.cof"

# The three binary packages share it out: ostraven-cli has the command
# line, its manual page and an example file; ostraven-data, which both
# programs depend on, the magnetic model that both read; ostraven all the
# rest. The Debian tools add each one's copyright, changelog and lintian
# overrides.
cli_files="usr/bin/ostraven-cli
usr/share/man/man1/ostraven-cli.1.gz"
data_files="usr/share/ostraven/magnetic/wmm2025.wmm
usr/share/ostraven/magnetic/wmm2025.wmm.cof"
expected_deb=$(grep -vxF -e "$cli_files" -e "$data_files" <<<"$expected" | LC_ALL=C sort - <(cat <<END
usr/share/doc/ostraven/changelog.gz
usr/share/doc/ostraven/copyright
usr/share/lintian/overrides/ostraven
END
) | LC_ALL=C sort)
expected_cli_deb=$(LC_ALL=C sort <<END
$cli_files
usr/share/doc/ostraven-cli/changelog.gz
usr/share/doc/ostraven-cli/copyright
usr/share/doc/ostraven-cli/examples/fleet.csv
usr/share/lintian/overrides/ostraven-cli
END
)
expected_data_deb=$(LC_ALL=C sort <<END
$data_files
usr/share/doc/ostraven-data/changelog.gz
usr/share/doc/ostraven-data/copyright
END
)
deb_dir=$build/packaging/deb
arch=$(dpkg --print-architecture 2>/dev/null || echo unknown)
deb=$deb_dir/ostraven_${version}_$arch.deb
cli_deb=$deb_dir/ostraven-cli_${version}_$arch.deb
data_deb=$deb_dir/ostraven-data_${version}_all.deb
need_deb() {
  # Without the tools that make it there is no package to check: skipped as
  # packaging.debbuild is, outside CI.
  need dpkg-buildpackage dh
  [ -f "$deb" ] || fail "$deb is missing: packaging.debbuild makes it"
  [ -f "$cli_deb" ] || fail "$cli_deb is missing: packaging.debbuild makes it"
  [ -f "$data_deb" ] || fail "$data_deb is missing: packaging.debbuild makes it"
}
# A package's files, without its folders.
deb_files() {
  dpkg-deb --contents "$1" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | LC_ALL=C sort
}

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
  # Installs from one build may run side by side, as these checks do under
  # a parallel ctest; each must come out whole.
  for run in 1 2 3 4; do
    (DESTDIR=$tmp/side$run cmake --install "$build" --prefix /usr >"$tmp/side$run.log" 2>&1) &
  done
  for run in 1 2 3 4; do
    wait -n || fail "an install beside others failed:
$(cat "$tmp"/side*.log)"
  done
  for run in 1 2 3 4; do
    diff -r "$root" "$tmp/side$run" >/dev/null || fail "an install beside others differs from one alone"
  done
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
  grep -qx 'Exec=xdg-open "/usr/share/ostraven/help/index.html"' "$file" \
    || fail "the desktop entry's manual action does not open the installed manual"
  echo "desktop-file-validate: $id.desktop passed"
  ;;
metainfo)
  need appstreamcli
  install_tree
  appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
  # And as it will be once the project's pages exist: screenshots and URLs.
  appstreamcli validate --pedantic --no-net "$build/packaging/$id.metainfo.with-pages.xml"
  # The tree check also ties the metainfo to the installed desktop entry and icons.
  appstreamcli validate-tree --no-net "$root"
  ;;
help)
  # The installed program's F1, with a stand-in for the desktop's opener
  # that records what it is handed: the installed form's topic page, which
  # opens the manual there, a file that exists in the install.
  need xvfb-run xdotool
  install_tree
  mkdir -p "$tmp/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s"\n' "$tmp/opened" > "$tmp/bin/xdg-open"
  chmod +x "$tmp/bin/xdg-open"
  PATH=$tmp/bin:$PATH timeout 60 xvfb-run -a sh -c '
    "$1" & app=$!
    for _ in $(seq 100); do
      win=$(xdotool search --name "^Ostraven\$" 2>/dev/null | head -n1) && [ -n "$win" ] && break
      sleep 0.1
    done
    sleep 0.5
    xdotool key --window "$win" F1
    for _ in $(seq 50); do [ -s "$2" ] && break; sleep 0.1; done
    xdotool key --window "$win" Escape
    wait $app' sh "$root/usr/bin/ostraven" "$tmp/opened" >/dev/null 2>&1 || fail "the installed program did not run"
  [ -s "$tmp/opened" ] || fail "F1 started no opener"
  url=$(head -n1 "$tmp/opened")
  manual=$root/usr/share/ostraven/help/topic-131174.html
  [ "$url" = "file://$manual" ] || fail "F1 opened $url, not file://$manual"
  [ -f "$manual" ] || fail "$manual is not installed"
  echo "F1 opened $url"
  ;;
debbuild)
  need dpkg-buildpackage dh
  "$src/packaging/build-deb.sh" "$src" "$deb_dir"
  ;;
deb)
  need dpkg-deb
  need_deb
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
  grep -q '^ Recommends:.*\bostraven-cli\b' <<<"$info" || fail "ostraven does not recommend ostraven-cli"
  grep -q '^-rwxr-xr-x root/root .* \./usr/bin/ostraven$' <<<"$contents" \
    || fail "usr/bin/ostraven is not packaged as an executable owned by root"
  files=$(deb_files "$deb")
  [ "$files" = "$expected_deb" ] || fail "packaged files of ostraven differ:
$(diff <(echo "$expected_deb") <(echo "$files") || true)"

  # ostraven-cli: its own files, and nothing of Qt or X anywhere in what it
  # pulls in, so that a server without a desktop can take it.
  cli_contents=$(dpkg-deb --contents "$cli_deb")
  dpkg-deb --info "$cli_deb"
  echo "$cli_contents"
  grep -qx "ostraven-cli" <<<"$(dpkg-deb -f "$cli_deb" Package)" || fail "the command line's package is not named ostraven-cli"
  cli_files_got=$(deb_files "$cli_deb")
  [ "$cli_files_got" = "$expected_cli_deb" ] || fail "packaged files of ostraven-cli differ:
$(diff <(echo "$expected_cli_deb") <(echo "$cli_files_got") || true)"
  grep -q '^-rwxr-xr-x root/root .* \./usr/bin/ostraven-cli$' <<<"$cli_contents" \
    || fail "usr/bin/ostraven-cli is not packaged as an executable owned by root"
  need apt-cache
  cli_depends=$(dpkg-deb -f "$cli_deb" Depends)
  [ -n "$cli_depends" ] || fail "ostraven-cli has no Depends"
  # The magnetic model: both programs depend on its package, of the same
  # version, and it holds nothing but the model.
  for package in "$deb" "$cli_deb"; do
    dpkg-deb -f "$package" Depends | grep -q "\bostraven-data (= $version)" \
      || fail "$(basename "$package") does not depend on ostraven-data (= $version)"
  done
  [ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "ostraven-data is not Architecture: all"
  data_files_got=$(deb_files "$data_deb")
  [ "$data_files_got" = "$expected_data_deb" ] || fail "packaged files of ostraven-data differ:
$(diff <(echo "$expected_data_deb") <(echo "$data_files_got") || true)"
  # Each alternative's first package, versions dropped; ostraven-data is
  # ours, not the archive's, and holds no program.
  cli_direct=$(tr ',' '\n' <<<"$cli_depends" | sed -e 's/|.*//' -e 's/(.*//' -e 's/[[:space:]]//g' \
    | sed -e '/^$/d' -e '/^ostraven-data$/d')
  closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
      --no-breaks --no-replaces --no-enhances $cli_direct \
    | grep -v '^ ' | sed 's/:.*//' | LC_ALL=C sort -u) \
    || fail "apt-cache does not know every package that ostraven-cli depends on: $(echo $cli_direct)"
  toolkit=$(grep -Ei '^(libqt|qt[0-9]|libx11|libxcb|libgl1|libglx|libegl|libwayland)' <<<"$closure" || true)
  [ -z "$toolkit" ] || fail "ostraven-cli pulls in desktop packages:
$toolkit"
  echo "ostraven-cli depends on $(echo $cli_direct), $(wc -l <<<"$closure") packages in all, none of Qt or X"
  # Debian's flags come first on each compile line and ours after them, so
  # nothing of Debian's can turn contraction or fast-math back on.
  commands=$(cat "$deb_dir/ostraven-$version"/obj-*/compile_commands.json) \
    || fail "the package build left no compile_commands.json"
  n=0
  while IFS= read -r line; do
    n=$((n + 1))
    case $line in
    *-ffp-contract=off*) ;;
    *) fail "a package compile lacks -ffp-contract=off: $line" ;;
    esac
    after=${line##*-ffp-contract=off}
    case $after in
    *-ffp-contract=* | *-ffast-math* | *-Ofast* | *-funsafe-math-optimizations*)
      fail "a flag after -ffp-contract=off undoes it: $line" ;;
    esac
    for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong; do
      case $line in *" $flag "*) ;; *) fail "a package compile lacks $flag: $line" ;; esac
    done
  done < <(grep '"command":' <<<"$commands")
  [ "$n" -gt 0 ] || fail "the package build compiled nothing"
  echo "$n compiles: Debian's hardening flags, then -ffp-contract=off last"
  ;;
builddeps)
  # Build-Depends is complete: every header and library that the package
  # build used belongs to a package that Build-Depends and build-essential
  # bring in, so that a clean chroot builds it too.
  need apt-cache perl dpkg
  need_deb
  build_deps=$(perl -MDpkg::Control::Info -e \
      'print Dpkg::Control::Info->new($ARGV[0])->get_source->{"Build-Depends"}' \
      "$src/debian/control" \
    | tr ',' '\n' | sed -e 's/[(|[<].*//' -e 's/[[:space:]]//g' -e 's/^debhelper-compat$/debhelper/' \
    | sed '/^$/d')
  closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
      --no-breaks --no-replaces --no-enhances build-essential $build_deps \
    | grep -v '^ ' | sed 's/:.*//' | LC_ALL=C sort -u) \
    || fail "apt-cache does not know every package of Build-Depends: $(echo $build_deps)"
  # The compiler's dependency files name every header, the link lines every
  # library; dpkg -S names their packages (a file of none is not ours to list).
  used=$(cd "$deb_dir/ostraven-$version"/obj-* \
    && { find . -name '*.o.d' -exec cat {} + | tr ' \\' '\n\n'
         find . -name link.txt -exec cat {} + | tr ' ' '\n'; } \
    | { grep '^/usr/' || true; } | LC_ALL=C sort -u | xargs -r readlink -f | LC_ALL=C sort -u \
    | { xargs -r dpkg -S 2>/dev/null || true; } | { grep -v '^diversion ' || true; } \
    | sed 's/: .*//' | tr ',' '\n' | sed 's/[[:space:]]//g; s/:.*//' | LC_ALL=C sort -u)
  [ -n "$used" ] || fail "found no header or library of the package build"
  missing=$(LC_ALL=C comm -23 <(echo "$used") <(echo "$closure"))
  [ -z "$missing" ] || fail "the package build used files of packages that Build-Depends does not bring in:
$missing"
  echo "Build-Depends brings in every package the build used: $(echo $used)"
  ;;
lintian)
  need lintian lintian-explain-tags
  need_deb
  rc=0
  out=$(lintian -EvIL +pedantic --show-overrides --color never --tag-display-limit 0 \
        --fail-on error,warning,info,pedantic,experimental "$deb" "$cli_deb" "$data_deb") || rc=$?
  echo "$out"
  [ $rc -eq 0 ] || [ $rc -eq 2 ] || fail "lintian itself failed ($rc)"
  tags=$(grep -E '^[EWIPX]: ' <<<"$out" || true)
  [ -z "$tags" ] || fail "lintian tags without an override:
$tags"
  # An override may only quiet an info or pedantic tag, never an error or a
  # warning.
  for tag in $(sed -n 's/^O: [^:]*: \([^ ]*\).*/\1/p' <<<"$out" | LC_ALL=C sort -u); do
    level=$(lintian-explain-tags "$tag" 2>/dev/null | sed -n 's/^\([A-Z]\): .*/\1/p' | head -n 1)
    case $level in
    I | P) ;;
    *) fail "the override of $tag quiets a tag of level '$level'" ;;
    esac
  done
  echo "lintian: $(basename "$deb"), $(basename "$cli_deb") and $(basename "$data_deb") are clean"
  ;;
debtests)
  # The autopkgtests of debian/tests/control, run against the package's files
  # unpacked in a scratch directory rather than installed.
  need dpkg-deb xvfb-run xauth
  need_deb
  dpkg-deb -x "$deb" "$tmp/pkg"
  dpkg-deb -x "$cli_deb" "$tmp/pkg"
  dpkg-deb -x "$data_deb" "$tmp/pkg"
  # One "name restrictions..." line per test.
  tests=$(awk -v RS= '{
      names = ""; restrictions = ""
      n = split($0, lines, "\n")
      for (i = 1; i <= n; i++) {
        if (lines[i] ~ /^Tests:/) { names = lines[i]; sub(/^Tests:/, "", names) }
        if (lines[i] ~ /^Restrictions:/) { restrictions = lines[i]; sub(/^Restrictions:/, "", restrictions) }
      }
      gsub(/,/, " ", names); gsub(/,/, " ", restrictions)
      m = split(names, each, " ")
      for (i = 1; i <= m; i++) print each[i], restrictions
    }' "$src/debian/tests/control")
  [ -n "$tests" ] || fail "debian/tests/control names no test"
  while read -r name restrictions; do
    mkdir -p "$tmp/t-$name"
    rc=0
    (cd "$src" && PATH="$tmp/pkg/usr/bin:$PATH" AUTOPKGTEST_TMP="$tmp/t-$name" \
      "debian/tests/$name") >"$tmp/$name.out" 2>"$tmp/$name.err" || rc=$?
    cat "$tmp/$name.out" "$tmp/$name.err"
    [ $rc -eq 0 ] || fail "debian/tests/$name exited with $rc"
    case " $restrictions " in
    *" allow-stderr "*) ;;
    *) [ ! -s "$tmp/$name.err" ] || fail "debian/tests/$name wrote to standard error" ;;
    esac
    echo "debian/tests/$name passed"
  done <<<"$tests"
  ;;
*)
  fail "unknown check: $what"
  ;;
esac
