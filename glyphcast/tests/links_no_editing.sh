#!/usr/bin/env bash
# Glyphcast draws with the barcode objects and the symbology controllers alone: the library needs
# no widget library and holds none of the editing layer's classes.
set -euo pipefail
lib=$1
if readelf -d "$lib" | grep NEEDED | grep -q Qt6Widgets; then
  echo "$lib needs Qt Widgets:"; readelf -d "$lib" | grep NEEDED; exit 1
fi
# (Not `nm | grep | head`: under pipefail the cut pipe would make a match read as none.)
found=$(nm -C "$lib" | grep -E 'zelmark::(CCtrlDrawBase|CCanvasView|CCommand|CCtrlAllDraw|CCtrlBarcode)\b' || true)
if [ -n "$found" ]; then
  head -5 <<<"$found"
  echo "$lib holds editing-layer code"; exit 1
fi
echo "$lib: no widget library, no editing layer"
