#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks what lands where:
# the two programs, lunacal-cli's drawing helper, the desktop entry and the icon; and
# that lunacal-cli loads no Qt.
#
# install_check.sh BUILD_DIR STAGING_DIR
set -uo pipefail
build=$1 stage=$2
prefix=/usr/local
fail() { echo "FAILED: $*"; exit 1; }

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" > "$stage.log" 2>&1 ||
  fail "cmake --install: $(cat "$stage.log")"
root=$stage$prefix

# path test what
expected=(
  "bin/lunacal -x the window"
  "bin/lunacal-cli -x the command-line companion"
  "libexec/lunacal/lunacal-render -x the drawing helper of lunacal-cli render"
  "share/applications/lunacal.desktop -f the desktop entry"
  "share/icons/hicolor/64x64/apps/lunacal.png -f the icon"
)
for entry in "${expected[@]}"; do
  read -r path test what <<< "$entry"
  [ "$test" "$root/$path" ] || fail "$what is not at $prefix/$path"
done

desktop=$root/share/applications/lunacal.desktop
# key=value the desktop entry must hold
keys=(
  "Type=Application"
  "Name=Календарь фаз Луны"
  "Exec=lunacal"
  "Icon=lunacal"
  "Categories=Office;Calendar;Education;"
)
for key in "${keys[@]}"; do
  grep -qxF "$key" "$desktop" || fail "the desktop entry lacks '$key'"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
else
  echo "note: desktop-file-validate is not installed; the entry was not validated"
fi

# The icon: a PNG of 64 x 64 (width and height are the IHDR's first two fields).
icon=$root/share/icons/hicolor/64x64/apps/lunacal.png
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"
[ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" = " 0 0 0 64 0 0 0 64" ] || fail "the icon is not 64 x 64"
"$root/bin/lunacal-cli" --version > /dev/null || fail "the installed lunacal-cli does not run"

# lunacal-cli loads no Qt, neither directly (its NEEDED entries) nor through another
# library (the loader's whole list); its render finds the helper in the installed tree.
needed=$(readelf -d "$root/bin/lunacal-cli" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf lists no NEEDED library of lunacal-cli"
! grep -i qt <<< "$needed" || fail "lunacal-cli needs Qt: $(tr '\n' ' ' <<< "$needed")"
! ldd "$root/bin/lunacal-cli" | grep -i 'libqt' || fail "lunacal-cli loads Qt through another library"
readelf -d "$root/libexec/lunacal/lunacal-render" | grep -q 'libQt6Gui' || fail "the helper does not link Qt Gui"
rm -f "$stage.png"
"$root/bin/lunacal-cli" render 2024-09 -o "$stage.png" || fail "the installed lunacal-cli render fails"
[ "$(head -c 8 "$stage.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the installed lunacal-cli render writes no PNG"
echo "installed into $stage$prefix"
