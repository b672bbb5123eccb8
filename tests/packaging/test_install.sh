#!/usr/bin/env bash
# Installs into a temporary prefix, validates the desktop entry and the metadata, and starts the
# installed program as the menu would (in the entry's Path) under Xvfb: the main window must come
# up with its data found. Also --version, --help, and a start from a folder without the data.
set -euo pipefail
build=${1:?usage: test_install.sh <build-dir> <app-id>}
id=${2:?}
tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }

entry="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
for f in "$prefix/lib/zixue/zixue" "$prefix/bin/zixue" "$prefix/share/zixue/hanziku.mdb" \
         "$prefix/share/zixue/sound/word" "$prefix/share/zixue/NOTICE" "$prefix/share/zixue/ARPHICPL.TXT" \
         "$entry" "$metainfo" "$prefix/share/icons/hicolor/scalable/apps/$id.svg" \
         "$prefix/share/icons/hicolor/48x48/apps/$id.png" "$prefix/share/icons/hicolor/256x256/apps/$id.png"; do
  [ -e "$f" ] || fail "not installed: $f"
done
[ "$(readlink -f "$prefix/lib/zixue/sound")" = "$(readlink -f "$prefix/share/zixue/sound")" ] || fail "sound link"
[ "$(identify -format %wx%h "$prefix/share/icons/hicolor/48x48/apps/$id.png")" = 48x48 ] || fail "icon size"

desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"

path=$(sed -n 's/^Path=//p' "$entry")
[ "$path" = "$prefix/share/zixue" ] || fail "Path=$path"
exec_cmd=$(sed -n 's/^Exec=//p' "$entry")
export PATH="$prefix/bin:$PATH"

zixue --version | grep -qx "zixue [0-9.]*" || fail "--version"
zixue --help | grep -q "hanziku.mdb" || fail "--help"

# Started from a folder without the data: says on stderr where it looked and where the data is
# (the message box then waits for OK, so the run is cut short).
mkdir "$tmp/elsewhere"
(cd "$tmp/elsewhere" && QT_QPA_PLATFORM=offscreen timeout 5 zixue 2>"$tmp/elsewhere.err" || true)
grep -q "hanziku.mdb not found in the working directory $tmp/elsewhere" "$tmp/elsewhere.err" || { cat "$tmp/elsewhere.err"; fail "no word of where it looked"; }
grep -q "the data folder is $prefix/share/zixue" "$tmp/elsewhere.err" || { cat "$tmp/elsewhere.err"; fail "no word of the data folder"; }

# As the menu starts it. Without the database a modal box would come first and the main window
# would not appear.
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.2; done
(cd "$path" && DISPLAY="$display" QT_QPA_PLATFORM=xcb exec $exec_cmd) >"$tmp/run.out" 2>"$tmp/run.err" &
pids+=($!)
found=0
for _ in $(seq 100); do
  tree=$(xwininfo -display "$display" -root -tree 2>/dev/null || true)
  if grep -qE '"Zixue": \(.*\)  748x465' <<<"$tree"; then found=1; break; fi
  sleep 0.2
done
if [ "$found" != 1 ]; then
  echo "$tree" | grep -i zixue >&2 || true
  cat "$tmp/run.err" >&2
  fail "main window did not appear"
fi
grep -q "not found\|no clip folder" "$tmp/run.err" && { cat "$tmp/run.err"; fail "data not found"; }
echo "installed program started from $path: main window up, data found"
