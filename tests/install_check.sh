#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks what lands where: the
# two programs, the desktop entry, the AppStream metadata, the icon set, the manual
# pages, the shell completion, the package's documentation, lunacal-cli's drawing helper;
# that lunacal-cli loads no Qt; then that the uninstall target takes all of it away again.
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
app=io.github.lunacal.Lunacal
sizes=(16 22 24 32 48 64 128 256)

# path test what
expected=(
  "bin/lunacal -x the window"
  "bin/lunacal-cli -x the command-line companion"
  "libexec/lunacal/lunacal-render -x the drawing helper of lunacal-cli render"
  "share/applications/$app.desktop -f the desktop entry"
  "share/metainfo/$app.metainfo.xml -f the AppStream metadata"
  "share/icons/hicolor/scalable/apps/lunacal.svg -f the scalable icon"
  "share/man/man1/lunacal.1.gz -f the window's manual page"
  "share/man/man1/lunacal-cli.1.gz -f the command line's manual page"
  "share/bash-completion/completions/lunacal-cli -f the bash completion"
  "share/doc/lunacal/copyright -f the copyright file"
  "share/doc/lunacal/changelog.gz -f the changelog"
)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x$size/apps/lunacal.png -f the $size-pixel icon")
done
for entry in "${expected[@]}"; do
  read -r path test what <<< "$entry"
  [ "$test" "$root/$path" ] || fail "$what is not at $prefix/$path"
done
[ ! -e "$root/share/applications/lunacal.desktop" ] || fail "the desktop entry's old name is installed too"

desktop=$root/share/applications/$app.desktop
# key=value the desktop entry must hold
keys=(
  "Type=Application"
  "Name=Moon Phase Calendar"
  "Name[ru]=Календарь фаз Луны"
  "Exec=lunacal"
  "Icon=lunacal"
  "Categories=Office;Calendar;"
  "Keywords=moon;phase;lunar;calendar;"
)
for key in "${keys[@]}"; do
  grep -qxF "$key" "$desktop" || fail "the desktop entry lacks '$key'"
done
for key in GenericName GenericName'\[ru\]' Comment Comment'\[ru\]' Keywords'\[ru\]'; do
  grep -q "^$key=." "$desktop" || fail "the desktop entry lacks $key"
done
for word in луна фаза календарь; do
  grep -q "^Keywords\[ru\]=\(.*;\)\?$word;" "$desktop" || fail "the Russian keywords lack '$word'"
done
if command -v desktop-file-validate >/dev/null; then
  hints=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects the desktop entry: $hints"
  [ -z "$hints" ] || fail "desktop-file-validate is not silent: $hints"
else
  echo "note: desktop-file-validate is not installed; the entry was not validated"
fi

# The icons: PNGs of their folder's size (width and height are the IHDR's first two fields).
for size in "${sizes[@]}"; do
  icon=$root/share/icons/hicolor/${size}x$size/apps/lunacal.png
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the $size-pixel icon is not a PNG"
  dims=$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')
  [ "$dims" = " $size $size" ] || fail "the $size-pixel icon is${dims} pixels"
done
# Each size is the same star drawn afresh: the 64-pixel one is the committed icon itself,
# and at every size the star covers the share of the square its shape does (five tips of
# radius 30.5 and notches of radius 13 on the 64-pixel square: 10 * 30.5 * 13 * sin 36 deg
# / 2 / 64^2 = 0.2845), with transparent corners and an orange centre.
cmp -s "$root/share/icons/hicolor/64x64/apps/lunacal.png" "$(dirname "$0")/../resources/lunacal.png" ||
  fail "the 64-pixel icon is not resources/lunacal.png"
if command -v convert >/dev/null; then
  for size in "${sizes[@]}"; do
    icon=$root/share/icons/hicolor/${size}x$size/apps/lunacal.png
    coverage=$(convert "$icon" -alpha extract -format "%[fx:mean]" info:)
    read -r corner centre <<< "$(convert "$icon" -format \
      "%[fx:p{0,0}.a+p{w-1,0}.a+p{0,h-1}.a+p{w-1,h-1}.a] %[fx:p{w/2,h/2}.r>0.7 && p{w/2,h/2}.b<0.2 && p{w/2,h/2}.a==1]" info:)"
    awk -v c="$coverage" 'BEGIN { exit !(c > 0.2795 && c < 0.2895) }' ||
      fail "the star covers $coverage of the $size-pixel icon, not 0.2845"
    [ "$corner" = 0 ] || fail "the $size-pixel icon's corners are not transparent"
    [ "$centre" = 1 ] || fail "the $size-pixel icon's centre is not opaque orange"
  done
else
  echo "note: ImageMagick is not installed; the icons' pictures were not checked"
fi
grep -q '<svg ' "$root/share/icons/hicolor/scalable/apps/lunacal.svg" || fail "the scalable icon is not an SVG"
[ "$(grep -c '<polygon ' "$root/share/icons/hicolor/scalable/apps/lunacal.svg")" = 11 ] ||
  fail "the scalable icon is not the star's outline and its ten facets"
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

# uninstall removes every file the install put down, and the folders of Lunacal's own.
listed=$(grep -c "" "$build/install_manifest.txt")
[ "$listed" -ge ${#expected[@]} ] || fail "install_manifest.txt lists $listed files"
cmake --build "$build" --target uninstall > "$stage.uninstall.log" 2>&1 ||
  fail "the uninstall target: $(cat "$stage.uninstall.log")"
left=$(find "$stage" ! -type d)
[ -z "$left" ] || fail "uninstall left: $left"
[ ! -e "$root/share/doc/lunacal" ] || fail "uninstall left the folder share/doc/lunacal"
[ -d "$root/share/applications" ] || fail "uninstall removed the shared folder share/applications"
# A second uninstall finds nothing of its own to remove and says so.
if cmake --build "$build" --target uninstall > "$stage.uninstall.log" 2>&1; then
  fail "a second uninstall succeeded"
fi
grep -q "nothing removed" "$stage.uninstall.log" || fail "a second uninstall: $(cat "$stage.uninstall.log")"
rm -rf "$stage"
echo "installed into $stage$prefix, checked, uninstalled"
