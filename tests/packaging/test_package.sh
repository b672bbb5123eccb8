#!/usr/bin/env bash
# Builds the Debian package and lists it: executable, data, desktop entry, icon, dependencies.
set -euo pipefail
build=${1:?usage: test_package.sh <build-dir> <app-id>}
id=${2:?}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/work" -D CPACK_OUTPUT_FILE_PREFIX="$tmp/out" >"$tmp/cpack.log") || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/out/zixue_*.deb)
dpkg-deb -I "$deb" >"$tmp/info"
dpkg-deb -c "$deb" >"$tmp/contents"
cat "$tmp/info"

for f in ./usr/lib/zixue/zixue ./usr/bin/zixue ./usr/lib/zixue/sound ./usr/share/zixue/hanziku.mdb \
         ./usr/share/zixue/sound/word/ ./usr/share/zixue/NOTICE ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$id.svg \
         ./usr/share/icons/hicolor/128x128/apps/$id.png ./usr/share/doc/zixue/copyright; do
  grep -q " $f\( ->.*\)\?$" "$tmp/contents" || fail "not in the package: $f"
done
grep -q " ./usr/bin/zixue -> ../lib/zixue/zixue$" "$tmp/contents" || fail "bin link"
grep -q " ./usr/lib/zixue/sound -> ../../share/zixue/sound$" "$tmp/contents" || fail "sound link"
# Nothing of the build machine's paths.
grep -q "$build\|_CPack_Packages" "$tmp/contents" && fail "build paths in the package"

depends=$(sed -n 's/^ Depends: //p' "$tmp/info")
for d in libqt6widgets6 libqt6multimedia6 libqt6sql6 libqt6sql6-sqlite libavformat libavcodec \
         libswresample fonts-noto-cjk fonts-liberation2 fonts-dejavu-core; do
  grep -q "$d" <<<"$depends" || fail "missing dependency $d in: $depends"
done

# The packaged entry starts the program in the packaged data folder.
dpkg-deb -x "$deb" "$tmp/root"
grep -qx "Path=/usr/share/zixue" "$tmp/root/usr/share/applications/$id.desktop" || fail "Path in the packaged entry"
desktop-file-validate "$tmp/root/usr/share/applications/$id.desktop"
"$tmp/root/usr/lib/zixue/zixue" --version
echo "package: $(basename "$deb"), $(wc -l <"$tmp/contents") entries"
