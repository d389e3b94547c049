#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and runs each one.
#
#   scripts/fuzz.sh [seconds per target, default 60] [target...]
#
# Inputs that find new paths go to build-fuzz/corpus/<target>/ (the seed corpus in the source
# tree is only read). A crash is written to build-fuzz/crashes/<target>/: once it is fixed, copy
# it into tests/fuzz/corpus/<target>/ so that ./test.sh replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
SEGUNDOS=${1:-60}
shift || true
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
ALVOS=(csv_split amounts dates ini_reader text_decoding zip_name zip_extract)
[[ $# -gt 0 ]] && ALVOS=("$@")

if ! command -v clang++ >/dev/null; then
  echo "Fuzzing needs clang with libFuzzer (Debian package clang)." >&2
  exit 1
fi
if [[ ! -f $BUILD_DIR/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTCE_FUZZ=ON >/dev/null
fi
cmake --build "$BUILD_DIR" --target fuzz -j "${JOBS:-4}"

falhou=0
for alvo in "${ALVOS[@]}"; do
  mkdir -p "$BUILD_DIR/corpus/$alvo" "$BUILD_DIR/crashes/$alvo"
  echo "== $alvo (${SEGUNDOS}s)"
  "$BUILD_DIR/tests/fuzz/fuzz_$alvo" -max_total_time="$SEGUNDOS" -print_final_stats=1 \
    -artifact_prefix="$BUILD_DIR/crashes/$alvo/" "$BUILD_DIR/corpus/$alvo" "tests/fuzz/corpus/$alvo" || falhou=1
done
exit $falhou
