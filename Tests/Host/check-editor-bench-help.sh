#!/bin/sh
# check-editor-bench-help.sh BENCH: Bench/Editor/editor-process.sh asks a host that reports its display
# passes to report them, however long the host's help is. The stand-in host names --display-stats
# first in a help long enough that a reader who stops at the first match leaves it writing into a
# closed pipe; the bench must still find the option, ask for the passes and print them.
set -u
bench=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/editor-bench-help.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/host" <<'HOST'
#!/bin/sh
for arg in "$@"; do
    case $arg in
    --help)
        echo "  --display-stats  say how often the editor's windows were drawn"
        exec awk 'BEGIN { for (i = 0; i < 200000; ++i) print "  --option-" i "  what the option does" }'
        ;;
    --display-stats)
        echo "display: 12 passes, 1200 pixels in 1.00 s (12.00 passes/s)" >&2
        ;;
    esac
done
exit 0
HOST
chmod +x "$tmp/host"
out=$(TMPDIR=$tmp bash "$bench" "$tmp/host" 1 1 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
    echo "check-editor-bench-help: the bench failed ($status):" >&2
    echo "$out" >&2
    exit 1
fi
case $out in
*"display 12.00 passes/s"*) ;;
*)
    echo "check-editor-bench-help: the bench did not ask for the display passes:" >&2
    echo "$out" >&2
    exit 1
    ;;
esac
exit 0
