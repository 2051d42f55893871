#!/usr/bin/env bash
# Checks a Windows ZIP that CPack made from a cross build: the entries under one folder
# named like the archive, the executable byte for byte the one that was built and tested
# (and a PE of the right machine), a README in Russian and in English that says how to
# run it under Wine, the licence and the credits, all text with CRLF line ends.
#
# zip_check.sh ZIP TESTED_EXE MACHINE WIN_CHECK SOURCE_DIR
set -uo pipefail
zip=$1 exe=$2 machine=$3 checker=$4 source=$5
fail() { echo "FAILED: $(basename "$zip"): $*"; exit 1; }

[ -f "$zip" ] || fail "no such archive"
top=$(basename "$zip" .zip)
expected=$(printf '%s\n' "$top/CREDITS.txt" "$top/LICENSE.txt" "$top/README.txt" "$top/lunacal.exe")
listed=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "holds $(tr '\n' ' ' <<< "$listed")instead of $(tr '\n' ' ' <<< "$expected")"

work=$(mktemp -d "${TMPDIR:-/tmp}/lunacal-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work" || fail "unzip"
dir=$work/$top

cmp -s "$dir/lunacal.exe" "$exe" || fail "lunacal.exe is not the tested $exe"
"$checker" pe "$dir/lunacal.exe" "$machine" "$source/resources/phases.bmp" "$source/resources/lunacal.ico" \
  > "$work/pe.log" 2>&1 || fail "lunacal.exe: $(cat "$work/pe.log")"

for text in README.txt LICENSE.txt CREDITS.txt; do
  lines=$(grep -c '' "$dir/$text")
  crlf=$(grep -c $'\r$' "$dir/$text")
  [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] || fail "$text has $crlf CRLF line ends in $lines lines"
done
tr -d '\r' < "$dir/LICENSE.txt" | cmp -s - "$source/LICENSE" || fail "LICENSE.txt is not the LICENSE"
grep -q 'Copyright (c) 2026 the Lunacal developers' "$dir/LICENSE.txt" || fail "LICENSE.txt names no copyright holder"
grep -q 'USGS Astrogeology' "$dir/CREDITS.txt" && grep -q 'Public Domain' "$dir/CREDITS.txt" ||
  fail "CREDITS.txt lacks the albedo map's credit"
readme=$(tr -d '\r' < "$dir/README.txt")
for phrase in 'Календарь фаз Луны' 'Moon phase' 'lunacal.exe' '/usr/lib/wine/wine64 lunacal.exe' 'LICENSE.txt' 'CREDITS.txt'; do
  grep -qF "$phrase" <<< "$readme" || fail "README.txt lacks '$phrase'"
done
grep -q '@[A-Z_]*@' <<< "$readme" && fail "README.txt holds an unconfigured @VARIABLE@"
echo "ok: $(basename "$zip"): $(tr '\n' ' ' <<< "$listed")"
