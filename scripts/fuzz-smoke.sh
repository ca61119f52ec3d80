#!/usr/bin/env bash
# Builds every libFuzzer target in build/fuzz and runs each on its seed corpus for a fixed
# number of runs with a fixed seed, so that none of them rots: a crash, a leak or a failed
# check fails the script. New inputs go to a scratch folder; the corpora stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_SMOKE_RUNS:-2000}

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DLUMICORD_FUZZ=ON \
    -DLUMICORD_BUILD_UI=OFF -DLUMICORD_BUILD_TESTS=OFF -DLUMICORD_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build/fuzz -j "$(nproc)"

# Each target's corpus folder and its own options, as the README gives them.
declare -A corpus=(
    [fuzz_ini_file]=ini [fuzz_color]=color [fuzz_template_ini]=template
    [fuzz_workbook]=workbook [fuzz_gif_blocks]=gif [fuzz_image_load]=image
    [fuzz_xml_config]=xml_config [fuzz_json_config]=json_config
    [fuzz_language_file]=language_file
    [fuzz_discovery_frames]=discovery_frames [fuzz_transfer_frames]=transfer_frames
)
# The workbook reader forks a child per input, so it gets fewer runs.
declare -A options=(
    [fuzz_workbook]="-timeout=90 -rss_limit_mb=2048 -runs=$((runs / 4))"
    [fuzz_gif_blocks]="-max_len=8192"
    [fuzz_image_load]="-rss_limit_mb=2048"
)
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan-libfreexl.supp

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for binary in build/fuzz/bin/fuzz_*; do
    name=$(basename "$binary")
    if [[ -z ${corpus[$name]:-} ]]; then
        echo "fuzz-smoke: $name has no corpus entry in scripts/fuzz-smoke.sh" >&2
        status=1
        continue
    fi
    mkdir -p "$scratch/$name"
    started=$SECONDS
    # shellcheck disable=SC2086 # the options are separate words
    # A later -runs in the target's options wins over the first.
    if "$binary" -runs="$runs" -seed=1 -artifact_prefix="$scratch/$name/" ${options[$name]:-} \
        "$scratch/$name" "tests/fuzz/corpus/${corpus[$name]}" >"$scratch/$name.log" 2>&1; then
        echo "fuzz-smoke: $name: $(grep -E '^Done' "$scratch/$name.log") (corpus ${corpus[$name]}," \
            "$((SECONDS - started)) s, $(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$scratch/$name.log" | tail -1))"
    else
        echo "fuzz-smoke: $name FAILED; its output:" >&2
        tail -n 60 "$scratch/$name.log" >&2
        status=1
    fi
done
exit $status
