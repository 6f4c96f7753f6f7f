#!/bin/sh
# Runs a test program as a user without privileges. Root passes every
# permission check, so a test of what a user meets in a folder or a file that
# may not be written cannot run as root: started as root, this runs the
# program as "nobody", with a temporary folder of that user's own (removed
# afterwards). Started as anyone else, it runs the program as it is.
set -e
if [ "$(id -u)" != 0 ]; then exec "$@"; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chown nobody:nogroup "$tmp"
status=0
env -u XDG_RUNTIME_DIR TMPDIR="$tmp" HOME="$tmp" \
  setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@" || status=$?
exit $status
