#!/bin/sh
# with-xvfb.sh CMD [ARGS...]: runs CMD under an X server of its own, so that tests running side by side
# never share a display. Xvfb picks a free display itself (-displayfd), atomically; we wait for the
# server to exit before returning, so that no socket or lock is left behind.
set -u
XVFB_SCREEN=${XVFB_SCREEN:-1280x1024x24}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX") || exit 1
mkfifo "$tmp/fd" || exit 1
Xvfb -displayfd 3 -screen 0 "$XVFB_SCREEN" -nolisten tcp 3>"$tmp/fd" </dev/null >"$tmp/log" 2>&1 &
xpid=$!
# Written once the server accepts connections; empty when it failed to start.
read -r num <"$tmp/fd"
if [ -z "${num:-}" ]; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$tmp/log" >&2
    wait "$xpid" 2>/dev/null
    rm -rf "$tmp"
    exit 1
fi
DISPLAY=":$num" "$@" </dev/null
rc=$?
kill "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
rm -rf "$tmp"
exit $rc
