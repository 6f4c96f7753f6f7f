#!/bin/sh
# Runs a test program as a user without privileges. Root passes every
# permission check, so a test of what a user meets in a folder or a file that
# may not be written cannot run as root: started as root, this runs a copy of
# the program as "nobody" (the build folder may lie where that user cannot
# reach), with a temporary folder of that user's own, removed afterwards.
# Started as anyone else, it runs the program as it is.
set -e
if [ "$(id -u)" != 0 ]; then exec "$@"; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
program="$1"
shift
cp "$program" "$tmp/"
mkdir "$tmp/home"
chown nobody:nogroup "$tmp/home"
status=0
env -u XDG_RUNTIME_DIR TMPDIR="$tmp/home" HOME="$tmp/home" \
  setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$tmp/$(basename "$program")" "$@" ||
  status=$?
exit $status
