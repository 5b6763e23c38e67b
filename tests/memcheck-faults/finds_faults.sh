#!/usr/bin/env bash
# tests/memcheck run on a small Google Test program of faults (MemcheckFaults.cpp), built here
# without optimisation: each fault alone must fail it and the clean test pass; a run of no test,
# and a filter with a pattern that names no test, must fail.
#   finds_faults.sh <C++ compiler> <gtest library> <gtest_main library>
set -u
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" -std=c++20 -O0 -g -w "$here/MemcheckFaults.cpp" -o "$work/faults" "$3" "$2" -pthread || exit 1

failures=0
# expect <pass|fail> <what the output must hold> <filter>
expect() {
  "$here/../memcheck" "$work/faults" "--gtest_filter=$3" >"$work/out" 2>&1
  local status=$?
  if { [ "$1" = pass ] && [ $status -ne 0 ]; } || { [ "$1" = fail ] && [ $status -eq 0 ]; }; then
    echo "$3: expected tests/memcheck to $1, it ended with status $status:"
    cat "$work/out"
    failures=$((failures + 1))
  elif ! grep -qF -- "$2" "$work/out"; then
    echo "$3: the output does not hold \"$2\":"
    cat "$work/out"
    failures=$((failures + 1))
  fi
}
expect fail "Syscall param write(buf) points to unaddressable byte(s)" Faults.FreedBufferHandedToWrite
expect fail "Conditional jump or move depends on uninitialised value(s)" Faults.BranchOnUninitialisedValue
expect fail "Argument 'size' of function malloc has a fishy (possibly negative) value" Faults.AllocationOfANegativeSize
expect fail "Conditional jump or move depends on uninitialised value(s)" Faults.InAForkedChild
expect pass "[  PASSED  ] 1 test." Faults.None
expect fail "tests/memcheck: the program ran no test" NoSuchSuite.*
expect fail "tests/memcheck: the filter's pattern NoSuchSuite.* names no test that ran" "Faults.None:NoSuchSuite.*"
expect pass "[  PASSED  ] 1 test." "Faults.*-Faults.FreedBuffer*:Faults.Branch*:Faults.Allocation*:Faults.InA*"
[ $failures -eq 0 ] || exit 1
echo "tests/memcheck fails each fault and a run of no test"
