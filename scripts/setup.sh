#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Only missing packages are installed; an up-to-date machine costs a second.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ ninja-build pkg-config qt6-base-dev libpulse-dev libxcb1-dev
  fonts-dejavu-core fonts-liberation2
  # build: the iCalendar export's library
  libical-dev
  # tests: unit frameworks, fuzzing, fault injection
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev strace faketime
  # tests: real window, screenshots
  xvfb xauth imagemagick x11-utils
  # tests: real audio server
  pulseaudio pulseaudio-utils sox
  # tests: real print system
  cups cups-bsd printer-driver-cups-pdf poppler-utils
  # accessibility checks
  at-spi2-core dbus python3 python3-gi gir1.2-atspi-2.0 dbus-x11
  # desktop integration: desktop entry check, keys typed into the real windows
  desktop-file-utils xdotool
  # a window manager for the accessibility checks (window activation) and
  # for the windows' frames, maximising and real key presses
  openbox
  # tests: the iCalendar export read by an independent parser and a real
  # calendar program
  python3-icalendar khal
  # peer for the benchmark comparison
  remind
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
