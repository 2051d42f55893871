#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks what lands where: the
# two programs, the desktop entry, the AppStream metadata, the icon set, the manual
# pages, the shell completion, the package's documentation; then that the uninstall
# target takes all of it away again.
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
grep -q '<svg ' "$root/share/icons/hicolor/scalable/apps/lunacal.svg" || fail "the scalable icon is not an SVG"
"$root/bin/lunacal-cli" --version > /dev/null || fail "the installed lunacal-cli does not run"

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
