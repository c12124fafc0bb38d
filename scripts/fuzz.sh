#!/usr/bin/env bash
# Fuzzes one parser for SECONDS (default 60): builds fuzz_NAME_fuzz with clang in build-fuzz, seeds a
# corpus at run time from the shipped assets, the tests' scripts and a few hand-written inputs, and
# runs libFuzzer on it. Exits non-zero when the fuzzer finds a crash, a hang or a broken invariant;
# the input is left in build-fuzz/NAME-findings/. Nothing it makes belongs in the repository.
#   scripts/fuzz.sh csv|json|script|replay|options [SECONDS]
set -euo pipefail

name="${1:?usage: scripts/fuzz.sh csv|json|script|replay|options [SECONDS]}"
seconds="${2:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
corpus="$build/$name-corpus"
findings="$build/$name-findings"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBD_FUZZ=ON -DBD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "fuzz_${name}_fuzz"

mkdir -p "$corpus" "$findings"
n=0
seed() { n=$((n + 1)); printf '%b' "$1" >"$corpus/seed-$n"; }
seed_file() { n=$((n + 1)); cp "$1" "$corpus/seed-$n"; }
# Every script held in a test's string literals, one seed each (\n inside them become line breaks).
seed_test_scripts() {
  local words='frames|seconds|until|touch_down|touch_up|mouse_down|mouse_up|tap|hold|key|app_pause|app_resume'
  words+='|pref_set|pref_get|pref_clear|get|set|call|expect|dump|screenshot|load_scene|log|click|type|drag|ui'
  grep -rhoE "\"(${words}) [^\"]*" "$root/tests" --include='*.cpp' | cut -c2- | while IFS= read -r s; do seed "$s"; done
}

max_len=65536
case "$name" in
  csv)
    # the table reader's edge cases: final breaks, quotes, decimal forms, ragged rows, line-break kinds
    seed 'code,type,value\na,i,5\n'
    seed 'code,type,value\na,i,5'
    seed 'code,text\nx,"hello, world"\n'
    seed 'v,w\n2.50,"2,50"\n1e3,99999999999\n-1.50,5-\n"1,234.5","1.234,5"\n'
    seed 'a,b,c\n,,\n,,,,,,\n'
    seed '"code",code, code \n1,2,3\n'
    seed 'h\r\n1\n\r2\r3\n4\r\r\n5\n\n'
    seed 'x,y,x\n1\n1,2,3,4\n'
    seed 'v\n""a""\n"a"b"\na\\b\\\n\\"x\\"\n 12 \n007\n+5\n'
    max_len=4096
    ;;
  json)
    while IFS= read -r f; do seed_file "$f"; done < <(find "$root/assets" "$root/tests/assets" "$build/generated_assets" \
      -name '*.json' -size -64k 2>/dev/null)
    seed '{"name": "a", "children": [{"name": "b", "template": "map/0.0"}], "components": [{"type": "ef", "destroyTime": 2}]}'
    seed '{"objects": [{"name": "x", "layer": 31, "position": [1, 2, 3], "euler": [0, 90, 0], "scale": 2}]}'
    ;;
  script)
    seed_file "$root/tools/screenshots.script"
    seed_test_scripts
    seed 'pref_set tut0clear int 1\nframes 3\nset @game.st_game game\ntap 360 900\nseconds 1\nget @hero.position\n'
    seed 'call @game.changeStage 35\nget len(@map.ar_generated)\nget @map.ar_generated[2].position\ndump @hero\n'
    seed 'set @world_bend.bend_z 2\nget map/box_deco/deco_0#3.position\nset @game.st_play over\nuntil @game.st_play == over 2\n'
    seed 'key back\napp_pause\napp_resume\nui\nclick ui/main\nhold 0.5\ndrag 100 100 600 600 0.2\nload_scene game\n'
    max_len=4096
    ;;
  replay)
    seed 'bumpdrive-replay 1\nstage 7\nseed 12345\ndown 120 98 touch 360 1000\nup 131 107 touch 360 1000\n'
    seed 'bumpdrive-replay 1\n# a comment\nstage -12\nseed 0\ndown 5 2 mouse 359.99997 0.000123456\nup 6 3 mouse 1e-7 1280\n'
    seed 'bumpdrive-replay 1\nstage 50\nseed 18446744073709551615\n'
    max_len=4096
    ;;
  options)
    seed '--headless\0--stage\0007\0--seed\0005\0--autopilot\0--record\0/tmp/x.replay'
    seed '--headless\0--script\0-\0--prefs\0:memory:\0--screen=720x1280\0--locale\0ko_KR'
    seed '--scene=demo\0--screenshot\0a.png\0--at\0001.5\0--frames\00010\0--size\00064x32\0--windowed'
    seed '--replay\0r.replay\0--seconds\0002\0--assets\0/nowhere\0--fullscreen\0--help'
    max_len=1024
    ;;
  *)
    echo "scripts/fuzz.sh: no fuzzer named '$name'" >&2
    exit 2
    ;;
esac

# libFuzzer exits non-zero on a finding
"$build/fuzz_${name}_fuzz" "$corpus" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$findings/" -print_final_stats=1
