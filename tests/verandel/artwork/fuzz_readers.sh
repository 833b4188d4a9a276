#!/usr/bin/env bash
# Builds one of the file readers' fuzz targets with clang's libFuzzer, address and undefined
# behaviour sanitizers, and runs it for a bounded time from valid files.
# Usage: fuzz_readers.sh artwork|state|xml [work-folder] [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
target=$1
work=${2:-$root/build/fuzz/$target}
seconds=${3:-10}
mkdir -p "$work/corpus"

kit=(ofColor.cpp ofPixels.cpp ofUtils.cpp ofFileUtils.cpp ofLog.cpp)
case "$target" in
artwork)
  sources=("$here/artwork_read_fuzzer.cpp" "$root/src/verandel/artwork/ArtworkFile.cpp"
           "$root/src/verandel/artwork/ArtworkSerializer.cpp" "$root/src/verandel/artwork/NumberText.cpp")
  kit+=(ofImageCodec.cpp ofXml.cpp)
  libs=(-lzip -lfreeimage -lPocoXML -lPocoFoundation)
  cp "$here"/data/fuzz_seeds/artwork/* "$work/corpus/"
  # Nested as deep as the description's size limit allows (nested.vrd packs 200000 levels
  # into 1 kB); inputs may pass that limit.
  { printf '<verandel_artwork version="0">'; printf '<a>%.0s' $(seq 21000); } >"$work/corpus/nested.xml"
  max_len=131072
  ;;
state)
  sources=("$here/state_read_fuzzer.cpp" "$root/src/verandel/artwork/AppStateFile.cpp"
           "$root/src/verandel/artwork/UsageStats.cpp" "$root/src/verandel/artwork/NumberText.cpp"
           "$root/src/verandel/BrushPreset.cpp" "$root/src/verandel/BrokenFileAside.cpp")
  libs=()
  cp "$here/data/preferences.txt" "$here/data/stats.txt" "$work/corpus/"
  printf '10 11 126 17 25 59\n2147483647\n' >"$work/corpus/stats_max.txt"
  max_len=4096
  ;;
xml)
  # The kit's XML check against both parsers behind it.
  sources=("$root/tests/kit/xml_check_fuzzer.cpp")
  kit=(ofXml.cpp ofLog.cpp ofUtils.cpp)
  libs=(-lPocoXML -lPocoFoundation -ltinyxml)
  # First byte: depth 1 + b % 4, checked for TinyXML (settings) when b >= 0x80, else for Poco.
  printf '\x03<?xml version="1.0" encoding="UTF-8"?><a x="1"><b><!-- c --><![CDATA[<d>]]></b>&amp;&#60;</a>' \
    >"$work/corpus/document.xml"
  printf '\x82<window><width>1400</width></window>\n<gallery_path>/home/me</gallery_path>' >"$work/corpus/settings.xml"
  printf '\x01<?xml version="1.0" encoding="?><!--"?><a><a><a>-->' >"$work/corpus/declaration.xml"
  printf '\x82\n<!-- kept -->\n<?xml version="1.1" encoding="UTF8"?><gallery_path>/a&#x01;\xef\xbf\xbe</gallery_path><w/>' \
    >"$work/corpus/hand_edited.xml"
  printf '\x01\xff\xfe<\0r\0>\0<!--<\0a\0>\0<\0a\0>\0</\0a\0>\0</\0a\0>\0--> </\0r\0>\0' >"$work/corpus/utf16.xml"
  printf '\x02<r><a>\xe3</a><a>\xe3</a></r>' >"$work/corpus/lead_byte.xml"
  max_len=4096
  ;;
*)
  echo "fuzz_readers.sh: unknown target $target" >&2
  exit 2
  ;;
esac
for file in "${kit[@]}"; do sources+=("$root/src/kit/$file"); done

clang++ -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/src" $(pkg-config --cflags Qt5Core Qt5Gui) "${sources[@]}" "${libs[@]}" $(pkg-config --libs Qt5Core) -o "$work/${target}_read_fuzzer"

TMPDIR="$work" "$work/${target}_read_fuzzer" -artifact_prefix="$work/" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 \
  -print_final_stats=1 "$work/corpus"
