#!/usr/bin/env bash
# check_packaging.sh <source dir> <build dir>
set -euo pipefail
src=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
  local name=$1
  shift
  if "$@" >"$work/out.txt" 2>&1; then
    passed=$((passed + 1))
    echo "PASS   : $name"
  else
    failed=$((failed + 1))
    echo "FAIL!  : $name"
    cat "$work/out.txt"
  fi
}

check "desktop entry validates" desktop-file-validate "$src/packaging/com.tornwic.helivane.desktop"
check "metainfo validates" appstreamcli validate --no-net "$src/packaging/com.tornwic.helivane.metainfo.xml"

# Staged install, as a distribution builds it.
stage="$work/stage"
check "staged install" env DESTDIR="$stage" cmake --install "$build" --prefix /usr
for f in usr/bin/helivane \
         usr/share/applications/com.tornwic.helivane.desktop \
         usr/share/metainfo/com.tornwic.helivane.metainfo.xml \
         usr/share/mime/packages/helivane.xml \
         usr/share/icons/hicolor/16x16/apps/helivane.png \
         usr/share/icons/hicolor/48x48/apps/helivane.png \
         usr/share/icons/hicolor/256x256/apps/helivane.png; do
  check "installed $f" test -s "$stage/$f"
done
check "icon has its size" bash -c "file '$stage/usr/share/icons/hicolor/48x48/apps/helivane.png' | grep -q '48 x 48'"
check "installed program smoke test" env HOME="$work/home" "$stage/usr/bin/helivane" --smoke-test

# The MIME entry maps the extension to the project type.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$work/mime/packages"
  cp "$src/packaging/helivane-mime.xml" "$work/mime/packages/helivane.xml"
  check "mime database accepts the entry" update-mime-database "$work/mime"
  check "extension registered" grep -q "application/x-helivane-project:\*.helivane" "$work/mime/globs"
fi

# The Debian package: built by CPack, unpacked into a fresh root, run from there.
check "debian package builds" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb"
deb=$(ls "$work"/deb/*.deb 2>/dev/null | head -n 1 || true)
check "package file exists" test -n "$deb"
if [ -n "$deb" ]; then
  check "package metadata" bash -c "dpkg-deb --field '$deb' Package Version Depends | grep -q 'Version: 0.4.7'"
  check "package unpacks" dpkg-deb -x "$deb" "$work/root"
  check "package puts the program on PATH" test -x "$work/root/usr/bin/helivane"
  check "package adds the menu entry" test -s "$work/root/usr/share/applications/com.tornwic.helivane.desktop"
  check "packaged program smoke test" env HOME="$work/home" "$work/root/usr/bin/helivane" --smoke-test
fi

echo "Totals: $passed passed, $failed failed"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
