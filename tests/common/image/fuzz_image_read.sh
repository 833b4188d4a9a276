#!/usr/bin/env bash
# Builds the Read fuzz target with clang's libFuzzer, address and undefined
# behaviour sanitizers, and runs it for a bounded time from the seed records.
# Usage: fuzz_image_read.sh [work-folder] [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=${1:-$root/build/fuzz}
seconds=${2:-10}
mkdir -p "$work/corpus"

clang++ -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/src" $(pkg-config --cflags Qt5Core Qt5Gui) \
  "$here/image_read_fuzzer.cpp" "$root/src/common/image/image.cpp" "$root/src/common/image/image_stream.cpp" \
  "$root/src/common/qt/call_in_thread.cpp" \
  $(pkg-config --libs Qt5Core Qt5Gui) -o "$work/image_read_fuzzer"

cp "$here"/data/read_seeds/* "$work/corpus/"
"$work/image_read_fuzzer" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 \
  "$work/corpus"
