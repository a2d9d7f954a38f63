#!/bin/sh
# Builds the fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in a
# private folder and runs it for a bounded number of inputs from a fixed seed.
# Usage: run_fuzz.sh <source dir> <generated-sources dir> [runs]
set -eu
src="$1"
gen="$2"
runs="${3:-20000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
CXX="${QEL_FUZZ_CXX:-clang++}"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$src -I$gen -DQEL_BUILDING -w"
for f in "$src"/qel/*.cpp "$gen"/QelParser.cpp "$gen"/QelScanner.cpp "$src"/qel/fuzz/QelFuzz.cpp; do
    $CXX $flags -c "$f" -o "$work/$(basename "$f").o" &
done
wait
$CXX $flags "$work"/*.o -o "$work/qel_fuzz"
cp -r "$src/qel/fuzz/corpus" "$work/corpus"
# The bodies that the tests compile are seeds as well.
cp "$src/qel/tests/fixtures/corpus/valid.st" "$work/corpus/"
"$work/qel_fuzz" -seed=1 -runs="$runs" -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$work/corpus"
