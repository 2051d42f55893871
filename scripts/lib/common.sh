# Shared by the project's scripts: the Debian packages the build needs, installed only
# when missing.

# What building Lunacal needs.
# Civil time zones come from Howard Hinnant's date/tz over the system's tzdata, the
# iCalendar export from libical; the window loads Qt's own Russian translations.
BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev fonts-dejavu-core libgl-dev
                libhowardhinnant-date-dev tzdata libical-dev libfontconfig-dev qt6-translations-l10n)
# What its tests and benchmarks need besides: GoogleTest, Google Benchmark, an X server
# and the tools to find and photograph the window for the smoke test, the desktop
# entry's validator, the Swiss Ephemeris for the accuracy check, Python's icalendar to
# read the exported calendars back, Xlib and its Damage extension for the benchmark that
# times the window to its MapNotify and first drawing, GNU time for the peak memory of a
# long span in the benchmark, pdftoppm for the printed page; for the Debian package,
# CPack's helpers (dpkg-shlibdeps, file) and the checkers of the package and its parts (lintian,
# appstreamcli, groff, bash-completion).
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils xdotool imagemagick
               desktop-file-utils libswe-dev swe-basic-data python3-icalendar libx11-dev libxdamage-dev poppler-utils
               dpkg-dev file lintian appstream groff-base bash-completion time)
# What the Windows build and its tests under Wine need: the mingw-w64 cross compilers
# (with windres), the 64-bit Wine (never wine32: this kernel runs no 32-bit code) with
# its fonts, an X server and xdotool to type into the window, ImageMagick for the
# screenshots, unzip to read the ZIPs.
WINDOWS_PACKAGES=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64 fonts-wine xvfb xauth xdotool
                  imagemagick unzip)

# ensure_packages NAME...: installs those of the named packages that are not installed,
# running apt-get update first only when something is missing.
ensure_packages() {
  local missing=() name
  for name in "$@"; do
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$name")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing from Debian's packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure_and_build PRESET [CMAKE ARGUMENTS...]
configure_and_build() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)"
}
