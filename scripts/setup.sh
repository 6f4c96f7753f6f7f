#!/usr/bin/env bash
# Installs the Debian packages one purpose needs:
#   setup.sh run    building and running the program (scripts/run.sh)
#   setup.sh test   that and everything the tests, the sanitizer and fuzz
#                   runs and the benchmarks use (scripts/test.sh and the rest)
# Without an argument, as "test". Only missing packages are installed; an
# up-to-date machine costs a second.
set -euo pipefail

purpose=${1:-test}

# Building and running the program.
RUN_PACKAGES=(
  cmake g++ ninja-build pkg-config qt6-base-dev libpulse-dev libxcb1-dev
  fonts-dejavu-core fonts-liberation2
  # the iCalendar export's library
  libical-dev
  # a virtual screen for the program where there is no display
  xvfb xauth
)

# Everything the tests use, beside what the program needs.
TEST_PACKAGES=(
  # unit frameworks, fuzzing, fault injection
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev strace faketime
  # screenshots, reading windows' properties
  imagemagick x11-utils
  # real audio server
  pulseaudio pulseaudio-utils sox
  # real print system
  cups cups-bsd printer-driver-cups-pdf poppler-utils
  # a real desktop notification server
  dunst
  # accessibility checks
  at-spi2-core dbus python3 python3-gi gir1.2-atspi-2.0 dbus-x11
  # desktop integration: desktop entry check, keys typed into the real windows
  desktop-file-utils xdotool
  # a window manager for the accessibility checks (window activation) and
  # for the windows' frames, maximising and real key presses
  openbox
  # the iCalendar export read by an independent parser and a real calendar
  # program
  python3-icalendar khal
  # peer for the benchmark comparison
  remind
)

case $purpose in
  run) packages=("${RUN_PACKAGES[@]}") ;;
  test) packages=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: setup.sh run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
