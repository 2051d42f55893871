#!/usr/bin/env bash
# Runs the 64-bit lunacal.exe under Wine on the X display $DISPLAY (an Xvfb of at
# least 1024 x 768) and checks the window it opens:
#   - window_probe: frame, client size, centring, the panel's controls, the focus,
#     and the common controls 6 bound through the manifest;
#   - the page on the screen is today's month, checked by win_check against the
#     layout, the phase pictures lunacal-cli names and the page lunacal-cli renders;
#   - a new year typed into the picker redraws the page for that month;
#   - after another program's window has covered it, the window keeps that date;
#   - another day of the same month leaves the page as it was;
#   - the panel shows the month's phases and each day's cell its tooltip, read back
#     by window_probe and compared with the host's day_details_dump (both in UTC), with
#     the Moon over the place the panel names: the Windows zone's city by default;
#   - under the phases the live line of the sky now there («Сейчас Луна …»);
#   - the context menu's «Место наблюдения…» opens the place dialog; a name typed lists
#     the cities that match (the table Linux searches), OK takes the first, the panel
#     and the tooltips follow it in its own zone, and it is remembered under
#     HKCU\Software\Lunacal;
#   - PageDown shows the next month (its phases in the panel), PageUp goes back;
#   - the context menu's southern view turns the pictures and is remembered under
#     HKCU\Software\Lunacal for the next run, leaving a place another program saved
#     meanwhile as it was;
#   - Tab gives the page the focus: its window text names the selected day (today's
#     with ", сегодня"), a tooltip shows its details at the cell and a ring marks it;
#     Left moves it into the previous month, the page turning; Enter opens its day
#     view (its title, its pictures' texts, its facts) and Esc closes it; Shift+Tab
#     goes back;
#   - closing the window ends the program;
#   - the drawing layer's contract on GDI (graphics_contract.exe beside PROBE);
#   - the saved page's writing (page_file_check.exe beside PROBE): a new and a replaced
#     file whole, no temporary file left, the system's text of a failure;
#   - the settings store (registry_store_check.exe beside PROBE): a save writes only its
#     setting, so that another program's values stay;
#   - lunacal.exe 2027-03 opens on March 2027;
#   - a place chosen by name in another zone (New York, from the registry) gives the
#     tooltips' rises and sets in its zone, agreeing with lunacal-cli --tz
#     America/New_York to the minute on the days of both changes of 2026, and the
#     tooltip's last line says so («время местное, UTC−4»);
#   - the eclipse days of August 2026 at Moscow and at 37.5 N 6 E, September 2025 at
#     Kolkata, January 2025 at Moscow and December 2026 at Sydney, each place from the
#     registry: the panel and every tooltip as the host's formatter writes them there;
#   - lunacal.exe --tray with the full moon's reminder an hour before, its clock at
#     LUNACAL_TEST_NOW 58 minutes before it: the icon in the notification area, no
#     window, the reminder given as the icon's balloon (no message box) and kept in
#     HKCU\Software\Lunacal\RemindersGiven; started again, it is not given again;
#   - lunacal.exe 2027-13 exits 2 with one line on the standard error.
#
# Usage: window_test.sh WORK EXE PROBE WIN_CHECK LUNACAL_CLI SHEET
# WORK is a folder for the Wine prefix and the screenshots.
set -euo pipefail

work=$1 exe=$2 probe=$3 win_check=$4 cli=$5 sheet=$6
mkdir -p "$work"
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's locale follows these: English (United States), short date M/d/yyyy, whose
# third field is the year.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# Wine's time zone follows the host's: UTC, as the host's expected texts are made.
export TZ=UTC
details=$(dirname "$cli")/../tests/day_details_dump
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
desktop=lunacal,1024x768

passes=0 failures=0
pass() {
  echo "ok: $*"
  passes=$((passes + 1))
}
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A wineserver left from another run (one without this display, above all) would
# serve this one: end it first, and at the end ours.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
trap '"$wineserver" -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== creating the Wine prefix"
  "$wine" wineboot -i >/dev/null 2>&1
  "$wineserver" -w
fi

# poll SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds or SECONDS pass.
poll() {
  local tries=$(($1 * 5))
  shift
  while ! "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.2
  done
}

# shot NAME: the screen as $work/NAME.ppm.
shot() {
  import -window root "$work/$1.png"
  convert "$work/$1.png" -depth 8 "ppm:$work/$1.ppm"
}

# page_of YEAR MONTH: the host's view of that month: the pictures (lunacal-cli month)
# and the page (lunacal-cli render), in $work/YEAR-MONTH.txt and .ppm.
page_of() {
  local name
  name=$(printf '%04d-%02d' "$1" "$2")
  "$cli" month "$name" >"$work/$name.txt"
  "$cli" render "$name" -o "$work/$name.png"
  convert "$work/$name.png" -depth 8 "ppm:$work/$name.ppm"
}

# shows NAME YEAR MONTH: the screenshot NAME (taken anew until it passes, for up to
# 10 s: the program draws at its own pace) shows the page of YEAR-MONTH.
shows() {
  local name=$1 year=$2 month=$3 base
  base=$(printf '%04d-%02d' "$year" "$month")
  page_of "$year" "$month"
  local today=0
  [ "$year" = "$today_year" ] && [ "$month" = "$today_month" ] && today=$((10#$(date +%d)))
  check() {
    shot "$name"
    "$win_check" page "$work/$name.ppm" "$x" "$y" "$year" "$month" "$sheet" \
      "$work/$base.txt" "$work/$base.ppm" "$today" >"$work/$name.log"
  }
  if poll 10 check; then
    pass "the window shows $base"
  else
    cat "$work/$name.log"
    fail "the window does not show the page of $base"
  fi
}

# The default view, whatever an earlier run left in the prefix.
"$wine" reg delete 'HKCU\Software\Lunacal' /f >/dev/null 2>&1 || true

# The pointer away from the page: a tooltip it raised would cover part of the page.
xdotool mousemove 0 0 2>/dev/null || true
echo "== starting lunacal.exe in a Wine desktop"
today_year=$(date +%Y) today_month=$((10#$(date +%m)))
"$wine" explorer /desktop="$desktop" "$exe" >"$work/lunacal.log" 2>&1 &
program=$!

# The probe joins the desktop only once the program's window is on it: two programs
# starting one desktop at the same time can leave the second without it.
titled() { xdotool search --name 'Календарь фаз Луны' >/dev/null 2>&1; }
poll 30 titled || fail "no window titled as the calendar appeared"
rm -f "$work/probe.txt"
"$wine" explorer /desktop="$desktop" "$probe" "Z:$work/probe.txt" >/dev/null 2>&1 &
has_end() { grep -qx end "$work/probe.txt" 2>/dev/null; }
poll 60 has_end || fail "window_probe did not finish"
grep '^FAIL' "$work/probe.txt" && failures=$((failures + $(grep -c '^FAIL' "$work/probe.txt")))
read -r _ x y < <(grep '^client ' "$work/probe.txt" || echo "client 0 0")
pass "window_probe ran; the client area is at ($x, $y)"
# The pointer rests on the panel, where no day's tooltip covers the page: a new X
# server puts it in the middle of the screen, over a day of the page.
xdotool mousemove $((x + 700)) $((y + 600))

# The pointer on the panel: resting on a day, it would show the day's tooltip over the page.
xdotool mousemove $((x + 700)) $((y + 600))
shows start "$today_year" "$today_month"

# probe_texts NAME YEAR MONTH [PLACE [ZONE LINE [CITY]]]: window_probe's report NAME has the
# panel's phases and the cells' tooltips of YEAR-MONTH as the host's formatter writes
# them in ZONE (default UTC, the system's) for the Moon over PLACE (day_details_dump's:
# an IANA zone whose city it is, or coordinates; by default the city of the Windows zone
# the probe reported, as the program takes it), each tooltip ending in the line LINE
# where one is given (a place's own zone: «время местное, UTC+7»); CITY names the
# place at coordinates PLACE, as one chosen by name.
probe_texts() {
  local report=$1 year=$2 month=$3 place=${4:-windows:$windows_zone} zone=${5:-UTC} line=${6:-} city=${7:-} expected
  expected=$work/details-$year-$month.txt
  "$details" "$year" "$month" "$zone" "$place" ${city:+"$city"} >"$expected"
  local want got
  want="$(sed -n 's/^line1 //p' "$expected")|$(sed -n 's/^line2 //p' "$expected")"
  got=$(sed -n 's/^phases //p' "$report")
  if [ "$got" = "$want" ]; then
    pass "the panel shows the phases of $year-$month: $got"
  else
    fail "the panel shows '$got', not '$want'"
  fi
  # Day 1 sits at grid position 2..8 (its weekday, pushed to the second row when
  # that is a Sunday or a Monday).
  local first day cell tips=0 wrong=0
  first=$(date -d "$(printf '%04d-%02d-01' "$year" "$month")" +%w)
  [ "$first" -lt 2 ] && first=$((first + 7))
  while read -r _ day text; do
    cell=$((first + day - 1))
    got=$(sed -n "s/^tip $cell //p" "$report")
    tips=$((tips + 1))
    if [ "$got" != "$text" ]; then
      wrong=$((wrong + 1))
      [ "$wrong" -eq 1 ] && echo "day $day: the tooltip reads '$got', not '$text'"
    fi
  done < <(grep '^day ' "$expected" | sed "s/\$/${line:+|$line}/")
  if [ "$tips" -gt 27 ] && [ "$wrong" -eq 0 ]; then
    pass "the tooltips of the $tips days of $year-$month ($(grep -c '^tip [0-9]* $' "$report") empty cells)"
  else
    fail "$wrong of $tips tooltips of $year-$month differ"
  fi
}
# The default place: the city of Windows' zone (under TZ=UTC Wine's zone is Greenwich
# Standard Time, whose city in CLDR's windowsZones.xml is Reykjavik's).
windows_zone=$(sed -n 's/^windows-zone //p' "$work/probe.txt")
default_place=$("$details" 2026 1 UTC "windows:$windows_zone" | sed -n 's/^place //p')
place=$(sed -n 's/^place //p' "$work/probe.txt")
if [ -n "$place" ] && [ "$place" = "$default_place" ]; then
  pass "the panel names the Windows zone's ($windows_zone) city: $place"
else
  fail "the panel names the place '$place', not '$default_place' of the Windows zone '$windows_zone'"
fi
probe_texts "$work/probe.txt" "$today_year" "$today_month"
# The live line under the phases: the sky now at the place.
live=$(sed -n 's/^live //p' "$work/probe.txt")
case $live in
  "Сейчас Луна "*) pass "the panel's live line: $live" ;;
  *) fail "the panel's live line reads '$live'" ;;
esac

# PageDown: the next month, across the year's end, with its phases in the panel.
next_year=$today_year next_month=$((today_month + 1))
[ "$next_month" -eq 13 ] && next_year=$((today_year + 1)) next_month=1
xdotool key Next
shows page_down "$next_year" "$next_month"
rm -f "$work/probe2.txt"
"$wine" explorer /desktop="$desktop" "$probe" "Z:$work/probe2.txt" >/dev/null 2>&1 &
has_end2() { grep -qx end "$work/probe2.txt" 2>/dev/null; }
if poll 60 has_end2; then
  probe_texts "$work/probe2.txt" "$next_year" "$next_month"
else
  fail "window_probe did not finish after PageDown"
fi
xdotool key Prior
shows page_up "$today_year" "$today_month"

# The picker has the focus: its fields are the day and the year, with the month's
# Russian name written between them ("17 дек. 2026"). Right selects the first field,
# once more the year; Up adds a year. The page of the same month a year later follows
# at once.
# The pointer on the panel, in the window but off the page, where no tooltip covers it.
xdotool mousemove $((x + 700)) $((y + 600))
xdotool key Right Right Up
shows next_year $((today_year + 1)) "$today_month"

# Another program's window over the calendar, closed again: the calendar is activated
# anew and repaints what was covered, and keeps the date picked (the start-up's
# setting to today happens once per run).
"$wine" explorer /desktop="$desktop" notepad >/dev/null 2>&1 &
notepad() { xdotool search --name 'Notepad' >/dev/null 2>&1; }
if poll 30 notepad; then
  sleep 1
  xdotool key alt+F4
  shows back_again $((today_year + 1)) "$today_month"
else
  fail "Notepad did not open"
fi

# Left selects the day; Up moves to another day of the same month (the field wraps
# within the month): the page stays as it was.
xdotool key Left Up
shows same_month $((today_year + 1)) "$today_month"
if ! compare -metric AE -extract 865x581+"$x"+"$y" "$work/back_again.png" "$work/same_month.png" \
  null: 2>"$work/same_month.log"; then
  fail "another day of the same month changed the page ($(cat "$work/same_month.log") pixels)"
else
  pass "another day of the same month leaves the page as it was"
fi

# The context menu: a right click on the page (which selects the day under it), the
# seventh entry, «Как видно с юга» (after «Подробнее о дне…» and the first group, the
# view's choices are the fifth to the seventh). The pointer then rests on the panel,
# where no tooltip covers the page.
# Another program (a second window) has meanwhile saved a place, as the user typed it:
# the view's save writes the view alone, and that place stays to the byte.
reg_value() { "$wine" reg query 'HKCU\Software\Lunacal' /v "$1" 2>/dev/null | sed -n "s/.*REG_SZ *//p" | tr -d '\r'; }
for value in "PlaceName Elsewhere" "PlaceLatitude +55.75" "PlaceLongitude 37.62" "PlaceHeight 0" "PlaceZone Europe/Moscow"; do
  "$wine" reg add 'HKCU\Software\Lunacal' /v "${value%% *}" /t REG_SZ /d "${value#* }" /f >/dev/null 2>&1
done
xdotool mousemove $((x + 300)) $((y + 250)) click 3
sleep 1
xdotool key Down Down Down Down Down Down Down Return
xdotool mousemove $((x + 700)) $((y + 600))
WIN_CHECK_SOUTHERN=1 shows southern $((today_year + 1)) "$today_month"
if "$wine" reg query 'HKCU\Software\Lunacal' /v SouthernHemisphere 2>/dev/null | grep -qi '0x1'; then
  pass "the southern view is remembered under HKCU\Software\Lunacal"
else
  fail "no SouthernHemisphere = 1 under HKCU\Software\Lunacal"
fi
if [ "$(reg_value PlaceName)|$(reg_value PlaceLatitude)|$(reg_value PlaceZone)" = "Elsewhere|+55.75|Europe/Moscow" ]; then
  pass "the view's save kept the place another program saved, as it was typed"
else
  fail "the view's save changed another program's place: '$(reg_value PlaceName)|$(reg_value PlaceLatitude)|$(reg_value PlaceZone)'"
fi

chosen_place=windows:$windows_zone chosen_zone=UTC chosen_line=
# The context menu's eighth entry, «Место наблюдения…»: the dialog, a name typed
# ("Novosib"), its matches (the table of cities Linux searches: GeoNames' Novosibirsk,
# with its region), OK; the panel, the tooltips and the registry follow, the times in
# the city's own zone, Asia/Novosibirsk (UTC+7), as the caption and the tooltips' last
# line say.
xdotool mousemove $((x + 300)) $((y + 250)) click 3
sleep 1
xdotool key Down Down Down Down Down Down Down Down Return
rm -f "$work/dialog.txt"
"$wine" explorer /desktop="$desktop" "$probe" "Z:$work/dialog.txt" --place-dialog Novosib >/dev/null 2>&1 &
has_end_dialog() { grep -qx end "$work/dialog.txt" 2>/dev/null; }
if poll 60 has_end_dialog; then
  grep '^FAIL' "$work/dialog.txt" && failures=$((failures + $(grep -c '^FAIL' "$work/dialog.txt")))
  if grep -q '^match Новосибирск — Новосибирская область, Россия · 55,0' "$work/dialog.txt" &&
    grep -qx "dialog 108 Город часового пояса: ${default_place#Место наблюдения: }" "$work/dialog.txt"; then
    pass "the place dialog lists $(grep -c '^match ' "$work/dialog.txt") match(es) of 'Novosib': $(sed -n 's/^match //p' "$work/dialog.txt" | head -n 1)"
  else
    cat "$work/dialog.txt"
    fail "the place dialog's texts and matches"
  fi
  shot place_dialog_closed
  xdotool mousemove $((x + 700)) $((y + 600))
  rm -f "$work/probe3.txt"
  "$wine" explorer /desktop="$desktop" "$probe" "Z:$work/probe3.txt" >/dev/null 2>&1 &
  has_end3() { grep -qx end "$work/probe3.txt" 2>/dev/null; }
  if poll 60 has_end3; then
    place=$(sed -n 's/^place //p' "$work/probe3.txt")
    if [ "$place" = "Место наблюдения: Новосибирск, время местное" ]; then
      pass "the panel names the place chosen: $place"
    else
      fail "the panel names '$place' after Novosibirsk was chosen"
    fi
    # Too long for the label whole: the place alone, whole (the full caption its tooltip).
    shown=$(sed -n 's/^place-shown //p' "$work/probe3.txt")
    if [ "$shown" = "Новосибирск, время местное" ]; then
      pass "the caption shows the place whole: $shown"
    else
      fail "the caption shows '$shown' for '$place'"
    fi
    # The place as the registry keeps it, to the digit.
    chosen_place="$(reg_value PlaceLatitude),$(reg_value PlaceLongitude),$(reg_value PlaceHeight)"
    chosen_zone=Asia/Novosibirsk chosen_line="время местное, UTC+7"
    probe_texts "$work/probe3.txt" $((today_year + 1)) "$today_month" "$chosen_place" "$chosen_zone" "$chosen_line"
  else
    fail "window_probe did not finish after the place was chosen"
  fi
  if "$wine" reg query 'HKCU\Software\Lunacal' /v PlaceZone 2>/dev/null | grep -q 'Asia/Novosibirsk'; then
    pass "the place is remembered under HKCU\Software\Lunacal"
  else
    fail "no PlaceZone = Asia/Novosibirsk under HKCU\Software\Lunacal"
  fi
else
  fail "window_probe found no place dialog"
fi

# The page from the keyboard. Home shows today; Tab takes the focus from the picker to
# the page (the paint box), whose window text, the name a screen reader gives it, is then
# the selected day's, today's with ", сегодня", and whose tooltip shows its details at
# the cell; the ring around the cell is drawn over the page. Left, as many times as
# today's day number, selects the last day of the previous month: the page turns. Shift+Tab
# gives the focus back to the picker, and the page is render's again.
# page_probe NAME: window_probe's report NAME with the page expected to have the focus.
page_probe() {
  rm -f "$work/$1.txt"
  "$wine" explorer /desktop="$desktop" "$probe" "Z:$work/$1.txt" --page >/dev/null 2>&1 &
  has_end_of() { grep -qx end "$work/$1.txt" 2>/dev/null; }
  poll 60 has_end_of "$1" || { fail "window_probe did not finish ($1)"; return 1; }
  grep '^FAIL' "$work/$1.txt" && failures=$((failures + $(grep -c '^FAIL' "$work/$1.txt")))
  return 0
}
# selected_is REPORT YEAR MONTH DAY SUFFIX: the report names that day as the host's
# formatter writes its date (SUFFIX after it) and shows its details in the keyboard's tip,
# for the place chosen in the dialog above.
selected_is() {
  local report=$1 year=$2 month=$3 day=$4 suffix=$5 details text got
  details=$work/details-$year-$month.txt
  "$details_dump" "$year" "$month" "$chosen_zone" "$chosen_place" >"$details"
  text=$(sed -n "s/^day $day //p" "$details")
  [ -n "$chosen_line" ] && text="$text|$chosen_line"
  got=$(sed -n 's/^page //p' "$report")
  if [ "$got" = "${text%%|*}$suffix" ]; then
    pass "the page's name is the selected day's: $got"
  else
    fail "the page's name is '$got', not '${text%%|*}$suffix'"
  fi
  got=$(sed -n 's/^daytip //p' "$report")
  if [ "$got" = "$text" ]; then
    pass "the selected day's details show at its cell"
  else
    fail "the keyboard's tooltip reads '$got', not '$text'"
  fi
}
# ring_on NAME YEAR MONTH DAY: the screenshot NAME has the selection's light blue ring
# on that day's cell outline (its top-left corner and the pixel outside it).
ring_on() {
  local name=$1 first p left top colour
  first=$(date -d "$(printf '%04d-%02d-01' "$2" "$3")" +%w)
  [ "$first" -lt 2 ] && first=$((first + 7))
  p=$((first + $4 - 1))
  left=$((x + 54 + (p % 7) * 108)) top=$((y + 98 + (p / 7) * 77))
  shot "$name"
  colour=$(convert "$work/$name.png" -format "%[hex:p{$left,$top}]" info: | cut -c1-6)
  colour=$colour,$(convert "$work/$name.png" -format "%[hex:p{$((left - 1)),$((top + 30))}]" info: | cut -c1-6)
  if [ "${colour,,}" = "50c8ff,50c8ff" ]; then
    pass "the selected day $2-$3-$4 has its ring"
  else
    fail "no ring around $2-$3-$4 (pixels $colour at $left, $top)"
  fi
}
details_dump=$details
today_day=$((10#$(date +%d)))
xdotool mousemove $((x + 700)) $((y + 600))
xdotool key Home
sleep 0.5
xdotool key Tab
sleep 1
if page_probe page_focus; then
  grep -qx 'focus TPaintBox' "$work/page_focus.txt" && pass "Tab gives the page the focus" ||
    fail "Tab left the focus at $(sed -n 's/^focus //p' "$work/page_focus.txt")"
  selected_is "$work/page_focus.txt" "$today_year" "$today_month" "$today_day" ", сегодня"
fi
ring_on ring_today "$today_year" "$today_month" "$today_day"
prev_year=$today_year prev_month=$((today_month - 1))
[ "$prev_month" -eq 0 ] && prev_year=$((today_year - 1)) prev_month=12
prev_last=$((10#$(date -d "$(printf '%04d-%02d-01' "$today_year" "$today_month") -1 day" +%d)))
for _ in $(seq "$today_day"); do
  xdotool key Left
  sleep 0.1
done
sleep 1
if page_probe page_left; then
  selected_is "$work/page_left.txt" "$prev_year" "$prev_month" "$prev_last" ""
fi
ring_on ring_previous "$prev_year" "$prev_month" "$prev_last"
# Enter opens the selected day's view, titled with its date and the place, its
# pictures named with the rises and sets, its facts the tooltip's lines; Esc closes it.
xdotool key Return
sleep 1
rm -f "$work/day_view.txt" "$work/day_view_gone.txt"
"$wine" explorer /desktop="$desktop" "$probe" "Z:$work/day_view.txt" --day-view >/dev/null 2>&1 &
poll 60 has_end_of day_view || fail "window_probe did not finish (day_view)"
grep '^FAIL' "$work/day_view.txt" && failures=$((failures + $(grep -c '^FAIL' "$work/day_view.txt")))
title=$(sed -n 's/^day-view-title //p' "$work/day_view.txt")
if [[ "$title" == "$prev_last "*", "*" — "* ]]; then pass "Enter opens the day view «$title»"; else fail "the day view's title «$title»"; fi
grep -q '^day-view-chart График ночи.*Солнца' "$work/day_view.txt" && pass "the chart names the Sun's rise and set" ||
  fail "the chart's text: $(grep '^day-view-chart' "$work/day_view.txt")"
[ "$(grep -c '^day-view-fact ' "$work/day_view.txt")" -ge 5 ] && pass "the day view lists the day's facts" ||
  fail "the day view's facts: $(grep -c '^day-view-fact ' "$work/day_view.txt")"
shot day_view
xdotool key Escape
"$wine" explorer /desktop="$desktop" "$probe" "Z:$work/day_view_gone.txt" --day-view-gone >/dev/null 2>&1 &
poll 60 has_end_of day_view_gone || fail "window_probe did not finish (day_view_gone)"
grep -q '^FAIL' "$work/day_view_gone.txt" && fail "Esc left the day view open" || pass "Esc closes the day view"
xdotool key shift+Tab
WIN_CHECK_SOUTHERN=1 shows back_to_picker "$prev_year" "$prev_month"

# Alt+F4 closes the window and ends the program (and so the desktop's explorer).
xdotool key alt+F4
ended() { ! kill -0 "$program" 2>/dev/null; }
if poll 20 ended; then
  pass "closing the window ends the program"
else
  fail "the program went on after its window was closed"
fi

# A new run opens on today in the southern view.
"$wine" explorer /desktop="$desktop" "$exe" >"$work/lunacal-again.log" 2>&1 &
program=$!
if poll 30 titled; then
  xdotool mousemove $((x + 700)) $((y + 600))
  WIN_CHECK_SOUTHERN=1 shows southern_again "$today_year" "$today_month"
  xdotool key alt+F4
  poll 20 ended || fail "the second run went on after its window was closed"
else
  fail "no window appeared for the second run"
fi

# check_program WHAT NAME [ARGUMENT...]: NAME.exe beside PROBE under Wine, its report in
# $work/NAME.txt; passes with the report's last line, else shows the report and fails.
check_program() {
  local what=$1 name=$2
  shift 2
  if "$wine" "$(dirname "$probe")/$name.exe" "$@" >"$work/$name.txt" 2>&1; then
    pass "$what ($(tail -n 1 "$work/$name.txt" | tr -d '\r'))"
  else
    cat "$work/$name.txt"
    fail "$what"
  fi
}

# The drawing layer's contract on GDI: the test source the Qt build runs too.
check_program "the drawing layer's contract on GDI" graphics_contract

# "Сохранить страницу…"'s writing (app/win32/page_file.h): through a unique temporary
# file beside the target and a move over it, and the system's text of a failure.
rm -rf "$work/saved"
check_program "the saved page's writing" page_file_check "Z:$work/saved"

# The command line: a month to open on.
"$wine" explorer /desktop="$desktop" "$exe" 2027-03 >"$work/lunacal-month.log" 2>&1 &
program=$!
if poll 30 titled; then
  xdotool mousemove $((x + 700)) $((y + 600))
  WIN_CHECK_SOUTHERN=1 shows command_line 2027 3
  xdotool key alt+F4
  poll 20 ended || fail "the run on 2027-03 went on after its window was closed"
else
  fail "no window appeared for lunacal.exe 2027-03"
fi

# place_in_registry NAME LAT LON ZONE: the settings key holds only this place, as the
# place dialog leaves it (a place of coordinates typed: its name and an empty ZONE).
place_in_registry() {
  local value
  "$wine" reg delete 'HKCU\Software\Lunacal' /f >/dev/null 2>&1 || true
  for value in "PlaceName $1" "PlaceLatitude $2" "PlaceLongitude $3" "PlaceHeight 0" "PlaceZone $4"; do
    "$wine" reg add 'HKCU\Software\Lunacal' /v "${value%% *}" /t REG_SZ /d "${value#* }" /f >/dev/null 2>&1
  done
}

# probed_at MONTH REPORT WHERE: lunacal.exe MONTH on the desktop, the pointer off the
# page, and window_probe's report of it in REPORT. Returns 1, having failed, when no
# window appears (nothing to close), 2 when the probe does not finish (the window is
# open): WHERE names the case in the failure.
probed_at() {
  local month=$1 where=$3
  probed_report=$2
  "$wine" explorer /desktop="$desktop" "$exe" "$month" >"$work/lunacal-at.log" 2>&1 &
  program=$!
  if ! poll 30 titled; then
    fail "no window appeared for lunacal.exe $month $where"
    return 1
  fi
  xdotool mousemove $((x + 700)) $((y + 600))
  rm -f "$probed_report"
  "$wine" explorer /desktop="$desktop" "$probe" "Z:$probed_report" >/dev/null 2>&1 &
  has_probed_end() { grep -qx end "$probed_report" 2>/dev/null; }
  if ! poll 60 has_probed_end; then
    fail "window_probe did not finish for $month $where"
    return 2
  fi
}

# Times at the place: a city chosen by name in another zone than the system's (UTC
# here), New York, set in the registry before the start as the dialog leaves it, gives
# the tooltips' times in America/New_York, from Windows' own zone data (the Windows zone
# of CLDR's windowsZones.xml), and says so in the tooltip's last line. They agree with
# lunacal-cli's (tzdata's) to the minute on the days of both changes of 2026: summer
# time from 8 March 02:00, winter time from 1 November 02:00.
ny_lat=40.7143 ny_lon=-74.006
place_in_registry "New York" "$ny_lat" "$ny_lon" America/New_York
# rise_line DATE: the tooltip's line of rise and set as lunacal-cli's times write it: the
# rises and sets in the order they come, then the one the day lacks.
rise_line() {
  local day line="" time kind
  day=$("$cli" day "$1" --place "$ny_lat,$ny_lon" --tz America/New_York)
  while read -r time kind; do
    [ -n "$kind" ] || continue
    line+="${line:+ · }$([ "$kind" = moonrise ] && echo Восход || echo Заход) $time"
  done < <(sed -n 's/^\(moonrise\|moonset\): *[0-9-]*T\([0-9:]*\)[-+].*/\2 \1/p' <<<"$day" | sort)
  grep -q '^moonrise: *[0-9]' <<<"$day" || line+="${line:+ · }Луна не восходит"
  grep -q '^moonset: *[0-9]' <<<"$day" || line+="${line:+ · }Луна не заходит"
  echo "$line"
}
# Each month with its days and their offsets at noon: the day of the change has the new
# one already.
for change in "2026-03 7 UTC−5 8 UTC−4" "2026-11 1 UTC−5 2 UTC−5"; do
  read -r month day1 offset1 day2 offset2 <<<"$change"
  probed_at "$month" "$work/ny-$month.txt" "in New York" && status=0 || status=$?
  [ "$status" -eq 1 ] && continue
  if [ "$status" -eq 0 ]; then
    first=$(date -d "$month-01" +%w)
    [ "$first" -lt 2 ] && first=$((first + 7))
    place=$(sed -n 's/^place //p' "$work/ny-$month.txt")
    [ "$place" = "Место наблюдения: New York, время местное" ] &&
      pass "the panel names New York, in its local time: $place" || fail "the panel names '$place' for New York"
    for d in "$day1" "$day2"; do
      tip=$(sed -n "s/^tip $((first + d - 1)) //p" "$work/ny-$month.txt")
      date=$(printf '%s-%02d' "$month" "$d")
      want=$(rise_line "$date")
      got=$(tr '|' '\n' <<<"$tip" | grep -E '^(Восход|Заход|Луна не восходит|Луна не заходит) ' || true)
      if [ "$got" = "$want" ]; then
        pass "New York, $date: the tooltip's '$got' is lunacal-cli's, America/New_York"
      else
        fail "New York, $date: the tooltip reads '$got', lunacal-cli '$want'"
      fi
      offset=$offset1
      [ "$d" = "$day2" ] && offset=$offset2
      last=$(tr '|' '\n' <<<"$tip" | tail -n 1)
      if [ "$last" = "время местное, $offset" ]; then
        pass "New York, $date: the tooltip's last line says '$last'"
      else
        fail "New York, $date: the tooltip's last line is '$last', not 'время местное, $offset'"
      fi
    done
  fi
  xdotool key alt+F4
  poll 20 ended || fail "the run on $month in New York went on after its window was closed"
done
"$wine" reg delete 'HKCU\Software\Lunacal' /f >/dev/null 2>&1 || true

# The days that the command line and the windows once answered differently: the
# eclipses of August 2026 at Moscow (the lunar one seen only in its penumbral phase
# before moonset, the solar one partial at sunset), the solar one at 37.5 N 6 E
# (coordinates typed: the system's zone), the lunar eclipse of 7-8 September 2025 on
# both of Kolkata's days, 13 January 2025 at Moscow (waxing gibbous: the full moon is
# on the 14th there), and Sydney in its own summer time. Each month's panel and
# tooltips are the host formatter's for the same place and zone.
for case in "Moscow 55.7558 37.6173 Europe/Moscow 2026 8 UTC+3" \
  "- 37.5 6 - 2026 8 -" \
  "Kolkata 22.5726 88.3639 Asia/Kolkata 2025 9 UTC+5:30" \
  "Moscow 55.7558 37.6173 Europe/Moscow 2025 1 UTC+3" \
  "Sydney -33.8678 151.2073 Australia/Sydney 2026 12 UTC+11"; do
  read -r name lat lon zone year month offset <<<"$case"
  # Coordinates typed have a name the program gives them: any name will do.
  place_in_registry "${name/#-/$lat $lon}" "$lat" "$lon" "${zone/#-/}"
  start=$(printf '%04d-%02d' "$year" "$month")
  report=$work/case-$start-$lat.txt
  probed_at "$start" "$report" "at $lat,$lon" && status=0 || status=$?
  [ "$status" -eq 1 ] && continue
  if [ "$status" -eq 0 ] && [ "$name" = - ]; then
    probe_texts "$report" "$year" "$month" "$lat,$lon"
  elif [ "$status" -eq 0 ]; then
    probe_texts "$report" "$year" "$month" "$lat,$lon" "$zone" "время местное, $offset" "$name"
  fi
  xdotool key alt+F4
  poll 20 ended || fail "the run on $start at $lat,$lon went on after its window was closed"
done
"$wine" reg delete 'HKCU\Software\Lunacal' /f >/dev/null 2>&1 || true

# The icon and a reminder: the full moon of 24 December 2026 (01:27 UT), an hour before.
"$wine" reg add 'HKCU\Software\Lunacal' /v ReminderKinds /t REG_SZ /d full /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Lunacal' /v ReminderLeadMinutes /t REG_DWORD /d 60 /f >/dev/null 2>&1
given() { "$wine" reg query 'HKCU\Software\Lunacal' /v RemindersGiven 2>/dev/null | sed -n 's/.*REG_SZ *//p' | tr -d '\r'; }
tray_run() {
  LUNACAL_TEST_NOW=2026-12-24T00:30:00 "$wine" explorer /desktop="$desktop" "$exe" --tray >"$work/lunacal-tray.log" 2>&1 &
  program=$!
  rm -f "$work/tray-$1.txt"
  "$wine" explorer /desktop="$desktop" "$probe" "Z:$work/tray-$1.txt" --tray >/dev/null 2>&1 &
  poll 40 grep -q '^end' "$work/tray-$1.txt" 2>/dev/null || fail "the tray probe ($1) did not report"
  # A tick after the icon: the reminder's turn has come.
  poll 10 test -n "$(given)" || true
  sleep 1
}
tray_stop() {
  "$wine" taskkill /IM lunacal.exe /F >/dev/null 2>&1 || true
  poll 20 ended || fail "lunacal.exe --tray went on after taskkill"
}
tray_run first
if grep -qx 'tray-icon yes' "$work/tray-first.txt" && grep -qx 'window-visible no' "$work/tray-first.txt"; then
  pass "lunacal.exe --tray: the icon in the notification area, no window"
else
  fail "lunacal.exe --tray: $(tr '\n' ' ' <"$work/tray-first.txt")"
fi
first_given=$(given)
if grep -q '^full [0-9.]*$' <<<"$first_given" && grep -qx 'message-box no' "$work/tray-first.txt"; then
  pass "the full moon's reminder given as the icon's balloon and kept: $first_given"
else
  fail "the full moon's reminder: given '$first_given', $(tr '\n' ' ' <"$work/tray-first.txt")"
fi
tray_stop
tray_run again
if [ "$(given)" = "$first_given" ] && grep -qx 'tray-icon yes' "$work/tray-again.txt"; then
  pass "started again, the reminder is not given a second time"
else
  fail "started again: given '$(given)', $(tr '\n' ' ' <"$work/tray-again.txt")"
fi
tray_stop
"$wine" reg delete 'HKCU\Software\Lunacal' /f >/dev/null 2>&1 || true

# The settings store in the registry: a save writes only its setting (another program's
# values stay); the key is empty before and after.
check_program "the registry's settings store" registry_store_check

# A bad argument: one line in an error box and on the standard error, exit code 2.
# Run outside the Wine desktop, so that the exit code comes back; the box is the only
# window with the program's title, and Return closes it.
"$wine" "$exe" 2027-13 2>"$work/bad-argument.err" >/dev/null &
program=$!
if poll 30 titled; then
  sleep 1
  shot bad_argument
  xdotool search --name 'Календарь фаз Луны' windowfocus --sync key Return 2>/dev/null || true
fi
poll 20 ended || { xdotool search --name 'Календарь фаз Луны' windowfocus --sync key Return 2>/dev/null || true; }
if poll 20 ended; then
  wait "$program" && status=0 || status=$?
  if [ "$status" -eq 2 ] && [ "$(wc -l <"$work/bad-argument.err")" -eq 1 ] &&
    grep -q "^lunacal: bad date '2027-13'" "$work/bad-argument.err"; then
    pass "lunacal.exe 2027-13: exit code 2 and one line: $(cat "$work/bad-argument.err")"
  else
    fail "lunacal.exe 2027-13: exit code $status, standard error '$(cat "$work/bad-argument.err")'"
  fi
else
  fail "lunacal.exe 2027-13 did not end"
fi

echo "windows: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
