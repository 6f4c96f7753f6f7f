#!/usr/bin/env bash
# The program's sound through a real audio server. Tolvek runs from a folder
# of its own with a data file; the test records what reaches the audio
# server's sink and measures it. A reminder for today must be heard; a board
# whose first row is tomorrow's must stay silent. The program ships its sound
# as "Tolvek.wav", the name the help text tells the user to copy a wave file
# to; the folder of an older install holds it as "tolvek.wav", which is heard
# too.
#
# Usage: sound_output_test.sh TOLVEK_EXECUTABLE TOLVEK_WAV
# Exit 77 (skipped) when no PulseAudio server is reachable, unless the test
# run started one (TOLVEK_TEST_PULSE=1).
set -uo pipefail

program=$1
wav=$2

skip() {
  if [ "${TOLVEK_TEST_PULSE:-}" = 1 ]; then
    echo "FAIL: $1, although the test run started an audio server" >&2
    exit 1
  fi
  echo "SKIP: $1" >&2
  exit 77
}

for tool in pactl parecord sox; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
pactl info >/dev/null 2>&1 || skip "no PulseAudio server is running"

# The program plays on the server's default sink (the test run makes that a
# null sink); what reaches it is recorded from its monitor. The test runs
# alone (RUN_SERIAL) so that no other program plays meanwhile.
sink=$(pactl info | sed -n 's/^Default Sink: //p')
[ -n "$sink" ] || skip "the audio server has no default sink"

work=$(mktemp -d /tmp/tolvek-sound-XXXXXX)
app_pid=
rec_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null && wait "$rec_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cp "$program" "$work/tolvek"
cp "$wav" "$work/Tolvek.wav"

# A 16-bit little-endian integer as two bytes.
le16() { printf "\\\\x%02x\\\\x%02x" $(($1 & 255)) $((($1 >> 8) & 255)); }

# One 42-byte record: day number 0 (the program computes it), month, day,
# warning 0, the event text, a one-time repeat code, no anniversary.
record() {
  printf "$(le16 0)$(le16 "$1")$(le16 "$2")$(le16 0)"
  printf '%-30.30s' "$3"
  printf '  '
  printf "$(le16 0)"
}

# Runs the program on the data file while the sink is recorded; prints the
# RMS amplitude of what came out. The load rewrites every record with its day
# number and plays the sound right after: the recording goes on for a while
# once the data file has changed, however long a loaded machine took to get
# there.
run_and_measure() {
  rm -f "$work/rec.wav"
  parecord -d "$sink.monitor" --file-format=wav "$work/rec.wav" &
  rec_pid=$!
  sleep 0.5
  local before
  before=$(cksum <"$work/Tolvek.Dat")
  (cd "$work" && exec ./tolvek) >"$work/tolvek.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 300); do
    [ "$(cksum <"$work/Tolvek.Dat")" != "$before" ] && break
    sleep 0.1
  done
  sleep 2.5
  kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; app_pid=
  kill -INT "$rec_pid" 2>/dev/null; wait "$rec_pid" 2>/dev/null; rec_pid=
  sox "$work/rec.wav" -n stat 2>&1 | awk '/^RMS +amplitude/ {print $3}'
}

today_m=$(date +%-m); today_d=$(date +%-d)
tomorrow_m=$(date -d tomorrow +%-m); tomorrow_d=$(date -d tomorrow +%-d)

status=0

record "$today_m" "$today_d" "Sound test today" >"$work/Tolvek.Dat"
record "$tomorrow_m" "$tomorrow_d" "Sound test tomorrow" >>"$work/Tolvek.Dat"
rms=$(run_and_measure)
echo "first row today: RMS ${rms:-none}"
if ! awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }'; then
  echo "FAIL: no sound came out for a reminder due today" >&2
  cat "$work/tolvek.log" >&2
  status=1
fi

record "$tomorrow_m" "$tomorrow_d" "Sound test tomorrow" >"$work/Tolvek.Dat"
rms=$(run_and_measure)
echo "first row tomorrow: RMS ${rms:-none}"
if ! awk -v r="${rms:-0}" 'BEGIN { exit !(r == 0) }'; then
  echo "FAIL: sound came out although nothing is due today" >&2
  status=1
fi

# Only an older install's spelling of the file's name is there.
mv "$work/Tolvek.wav" "$work/tolvek.wav"
record "$today_m" "$today_d" "Sound test today" >"$work/Tolvek.Dat"
rms=$(run_and_measure)
echo "only tolvek.wav, first row today: RMS ${rms:-none}"
if ! awk -v r="${rms:-0}" 'BEGIN { exit !(r > 0.01) }'; then
  echo "FAIL: no sound came out of tolvek.wav for a reminder due today" >&2
  status=1
fi

exit $status
