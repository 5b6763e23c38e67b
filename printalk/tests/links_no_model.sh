#!/usr/bin/env bash
# Printalk reads the label as command XML and builds in no part of the label model: the library
# defines nothing of a class declared in zelmark/model (the document, objects, data sources, the
# helper object, the service interfaces).
set -euo pipefail
lib=$1
model=$2
classes=$(sed -nE 's/^(class|struct) +([A-Za-z_][A-Za-z0-9_]*)( +final)? *[:{].*/\2/p' "$model"/*.h | sort -u |
          paste -sd'|')
[ -n "$classes" ] || { echo "no class found in $model"; exit 1; }
symbols=$(nm -C --defined-only "$lib")
found=$(grep -E "zelmark::($classes)\b" <<<"$symbols" || true)
if [ -n "$found" ]; then
  echo "$lib holds code of the label model ($(wc -l <<<"$found") symbols), such as:"
  head -5 <<<"$found"
  exit 1
fi
echo "$lib: no class of the label model"
