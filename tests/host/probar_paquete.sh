#!/usr/bin/env bash
# The packages as a shop gets them: built by CPack, unpacked into an empty folder with dpkg-deb,
# and the terminal started from there offscreen against the unpacked sandbox back office until
# its first screen ("/activacion") is drawn. No file of the source or build folders may be
# mapped into the running terminal, and its bundled fonts and certificates must be found.
#
# usage: probar_paquete.sh CPACK_CONFIG SOURCE_DIR BUILD_DIR
set -euo pipefail
CONFIG=$1 FUENTES=$(realpath "$2") CONSTRUCCION=$(realpath "$3")
TMP=$(mktemp -d)
BO_PID="" POS_PID=""
limpiar() {
  [ -n "$POS_PID" ] && kill "$POS_PID" 2>/dev/null || true
  [ -n "$BO_PID" ] && kill "$BO_PID" 2>/dev/null || true
  rm -rf "$TMP"
}
# The shell's own folder may be removed with TMP at the end: leave it first.
trap 'cd /; limpiar' EXIT
falla() { echo "FALLA: $*"; [ -f "$TMP/pos.log" ] && cat "$TMP/pos.log"; exit 1; }

cpack --config "$CONFIG" -G DEB -B "$TMP/paquetes" > "$TMP/cpack.log" 2>&1 || { cat "$TMP/cpack.log"; falla "cpack"; }
POS_DEB=$(ls "$TMP"/paquetes/velqo-pos_*.deb) BO_DEB=$(ls "$TMP"/paquetes/velqo-backoffice_*.deb)

# What each package declares: the Qt libraries the linker saw, and the QML modules it did not.
POS_DEPENDE=$(dpkg-deb -f "$POS_DEB" Depends) BO_DEPENDE=$(dpkg-deb -f "$BO_DEB" Depends)
for dep in libqt6quick6 libqt6network6 libqt6printsupport6 qml6-module-qtquick-controls fonts-noto-color-emoji; do
  grep -q "$dep" <<< "$POS_DEPENDE" || falla "velqo-pos no declara $dep"
done
for dep in libssl3 libsqlite3-0; do
  grep -q "$dep" <<< "$BO_DEPENDE" || falla "velqo-backoffice no declara $dep"
done
# Read whole before searching: grep -q stopping early would break dpkg-deb's pipe.
CONTENIDO=$(dpkg-deb -c "$POS_DEB")
grep -q "usr/share/applications/velqo-pos.desktop" <<< "$CONTENIDO" || falla "sin entrada de escritorio"
grep -q "usr/share/icons/hicolor/256x256/apps/velqo-pos.png" <<< "$CONTENIDO" || falla "sin icono"

RAIZ="$TMP/raiz"
mkdir -p "$RAIZ"
dpkg-deb -x "$POS_DEB" "$RAIZ"
dpkg-deb -x "$BO_DEB" "$RAIZ"
for f in "$RAIZ/usr/lib/velqo-pos/velqo_pos" "$RAIZ/usr/lib/velqo-pos/data/app.so" "$RAIZ/usr/bin/velqo_backoffice"; do
  [ -f "$f" ] || falla "falta $f"
  if readelf -d "$f" | grep -E "RPATH|RUNPATH" > /dev/null; then falla "$f lleva una ruta de búsqueda"; fi
  if strings "$f" | grep -F "$CONSTRUCCION/" > /dev/null; then falla "$f nombra la carpeta de construcción"; fi
done

"$RAIZ/usr/bin/velqo_backoffice" --data "$TMP/backoffice" --auto-approve > "$TMP/bo.log" 2>&1 &
BO_PID=$!
for _ in $(seq 100); do grep -q "escuchando en" "$TMP/bo.log" && break; sleep 0.1; done
URL=$(sed -n 's/.*escuchando en //p' "$TMP/bo.log")
[ -n "$URL" ] || { cat "$TMP/bo.log"; falla "el back office no arrancó"; }

# Started through the link in bin/, from a folder that is neither the source nor the build one.
# env execs the program, so its pid is the program's.
cd "$TMP"
env -i PATH=/usr/bin:/bin HOME="$TMP/casa" APPDATA="$TMP/datos" XDG_CONFIG_HOME="$TMP/config" \
    XDG_RUNTIME_DIR="$TMP" QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software LC_ALL=C.UTF-8 \
    VELQO_BACKOFFICE_URL="$URL" VELQO_BACKOFFICE_CA="$TMP/backoffice/tls/ca.pem" \
    "$RAIZ/usr/bin/velqo_pos" > "$TMP/pos.log" 2>&1 &
POS_PID=$!
for _ in $(seq 300); do
  grep -q "Primer cuadro dibujado" "$TMP/pos.log" 2>/dev/null && break
  kill -0 "$POS_PID" 2>/dev/null || falla "velqo_pos terminó antes de su primer cuadro"
  sleep 0.1
done
grep -q "Primer cuadro dibujado" "$TMP/pos.log" || falla "sin primer cuadro en 30 s"
grep -q "Pantalla inicial: /activacion" "$TMP/pos.log" || falla "no abrió /activacion"
PID=$POS_PID
grep -q "$RAIZ/usr/lib/velqo-pos/data/app.so" "/proc/$PID/maps" || falla "app.so no se cargó del paquete"
if grep -E "$FUENTES/|$CONSTRUCCION/" "/proc/$PID/maps"; then falla "un archivo de la construcción está cargado"; fi
# The fonts and root certificates that travel inside app.so were found there (and the sandbox's
# test CA beside them).
grep -Eq "Fuentes propias cargadas: [1-9]" "$TMP/pos.log" || falla "no se cargaron las fuentes propias"
grep -Eq "Certificados raíz propios: [2-9]|Certificados raíz propios: [1-9][0-9]" "$TMP/pos.log" || falla "no se cargaron los certificados"
if grep -q "No se pudo" "$TMP/pos.log"; then falla "algo no se pudo cargar"; fi
echo "paquete correcto: $(basename "$POS_DEB") $(basename "$BO_DEB")"
