#!/usr/bin/env bash
# The layer check run on a small tree with one fault of each kind: it must fail and name each one.
set -u
check=$1
fixture=$(dirname "$0")/fixture
out=$("$check" "$fixture")
status=$?
[ $status -eq 1 ] || { echo "expected status 1, got $status"; echo "$out"; exit 1; }
expect=(
  "high/tests/HighTest.cpp: includes low/tests/LowSupport.h, a test source of low"
  "low/a.h: includes high/h.h, but low/README.md does not list high"
  "side/s.h: includes low/a.h of floor 1 from floor 1 (side)"
  "side/t.h: includes low/a.h of floor 1 from floor 1 (side)"
  "side/README.md: lists low of floor 1, not below its own 1"
  "include loop: high/h.h -> low/a.h -> high/h.h"
  "include loop: high/loop2.h -> high/loop1.h -> high/loop2.h"
  "target_sources(high_tests): compiles low/tests/LowSupport.cpp of low, another module's source"
  "low holds more than one library: low_a low_b"
  "README.md: the floor table does not list side on floor 1"
  "circle of files: round/a -> round/b -> round/a"
)
for line in "${expect[@]}"; do
  grep -qxF -- "$line" <<<"$out" && continue
  grep -qF -- "$line" <<<"$out" || { echo "missing: $line"; echo "$out"; exit 1; }
done
echo "the check names all ${#expect[@]} faults"
