#!/usr/bin/env bash
# Fuzzes the CSV table reader for SECONDS (default 60): builds fuzz_csv_fuzz with clang in
# build-fuzz, seeds a corpus with the reader's edge cases and runs libFuzzer on it. Exits non-zero
# when the fuzzer finds a crash or a broken invariant; the input is left in build-fuzz/csv-findings/.
#   scripts/fuzz-csv.sh [SECONDS]
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
corpus="$build/csv-corpus"
findings="$build/csv-findings"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBD_FUZZ=ON -DBD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_csv_fuzz

mkdir -p "$corpus" "$findings"
seed() { printf '%b' "$2" >"$corpus/seed-$1"; }
seed final-break 'code,type,value\na,i,5\n'
seed no-final-break 'code,type,value\na,i,5'
seed quoted-comma 'code,text\nx,"hello, world"\n'
seed decimals 'v,w\n2.50,"2,50"\n1e3,99999999999\n-1.50,5-\n"1,234.5","1.234,5"\n'
seed only-commas 'a,b,c\n,,\n,,,,,,\n'
seed quoted-names '"code",code, code \n1,2,3\n'
seed breaks 'h\r\n1\n\r2\r3\n4\r\r\n5\n\n'
seed columns 'x,y,x\n1\n1,2,3,4\n'
seed cleaning 'v\n""a""\n"a"b"\na\\b\\\n\\"x\\"\n 12 \n007\n+5\n'

# libFuzzer exits non-zero on a finding
"$build/fuzz_csv_fuzz" "$corpus" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -artifact_prefix="$findings/" -print_final_stats=1
