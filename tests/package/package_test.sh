#!/usr/bin/env bash
# The Debian package, built from this build folder: unpacked into a temporary root, the
# installed program reports its version and, started without a display on a new application
# folder, seeds it from the installed data (a marker added to the installed copy shows that it
# is that copy and not the source tree's); lintian finds no error; the desktop entry and the
# AppStream metadata are valid.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cd "$build"
cpack -G DEB -B "$work/pkg" >/dev/null
deb="$(ls "$work"/pkg/parvenza_*.deb)"
dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin/parvenza"
share="$work/root/usr/share"

version="$("$bin" --version)"
echo "version: $version"
[[ "$version" == "Parvenza "* ]] || { echo "unexpected version text: $version"; exit 1; }
"$work/root/usr/bin/parvenza-cli" --version >/dev/null

touch "$share/parvenza/BD/instalado.txt"
env -u DISPLAY QT_QPA_PLATFORM=offscreen "$bin" --carpeta "$work/app" imprimir certificado --en-blanco --pdf "$work/blanco.pdf"
[ -s "$work/blanco.pdf" ] || { echo "no PDF written"; exit 1; }
[ -f "$work/app/BD/instalado.txt" ] || { echo "the folder was not seeded from the installed data"; exit 1; }
cmp "$work/app/BD/CIBT.rpt" "$share/parvenza/BD/CIBT.rpt"
[ -f "$work/app/BD/Corvalia.db" ] || { echo "no database made"; exit 1; }

for f in applications/parvenza.desktop metainfo/es.parvenza.Parvenza.metainfo.xml icons/hicolor/scalable/apps/parvenza.svg \
  icons/hicolor/48x48/apps/parvenza.png doc/parvenza/copyright doc/parvenza/changelog.gz man/man1/parvenza.1.gz; do
  [ -f "$share/$f" ] || { echo "missing from the package: /usr/share/$f"; exit 1; }
done
desktop-file-validate "$share/applications/parvenza.desktop"
appstreamcli validate --no-net "$share/metainfo/es.parvenza.Parvenza.metainfo.xml" >/dev/null

lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "lintian reports an error"; exit 1; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
