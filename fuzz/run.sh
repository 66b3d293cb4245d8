#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build side by side, each for SECONDS,
# from its seeds (fuzz/corpus/NAME, and the built demo game's files where
# they fit) with its dictionary (fuzz/dict/NAME.dict). New inputs gather in
# BUILD/fuzz/corpus_NAME, logs in BUILD/fuzz/logs. Exits non-zero when a
# target is missing or finds a crash, a leak, a hang or an input that takes
# too much memory; the input is kept in BUILD/fuzz/crashes_NAME.
#   fuzz/run.sh BUILD SECONDS [NAME...]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="$2"
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(datafile records pict image snd wav styl quicktime frames events script source unpack consent budget paths savestate)
logs="$build/fuzz/logs"
mkdir -p "$logs"
demo="$build/examples/Demo.app/Contents/Resources"
# Leaks inside the system's libraries that are not ours (lsan.supp says which).
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

declare -A pids
for name in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$name"
  if [ ! -x "$exe" ]; then
    echo "fuzz: fuzz_$name was not built" >&2
    exit 1
  fi
  corpus="$build/fuzz/corpus_$name"
  artifacts="$build/fuzz/crashes_$name/"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "$here/corpus/$name" ] && seeds+=("$here/corpus/$name")
  case "$name" in datafile | snd) [ -d "$demo" ] && seeds+=("$demo") ;; esac
  dict=()
  [ -f "$here/dict/$name.dict" ] && dict=("-dict=$here/dict/$name.dict")
  # -timeout: an input that runs for half a minute is a hang.
  "$exe" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "${dict[@]}" "$corpus" "${seeds[@]}" >"$logs/$name.log" 2>&1 &
  pids[$name]=$!
done

failed=0
for name in "${targets[@]}"; do
  if wait "${pids[$name]}"; then
    stats=$(grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$logs/$name.log" | sed 's/stat:://' | tr '\n' ' ')
    cov=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$logs/$name.log" | tail -1)
    printf 'fuzz %-10s ok   %s %s\n' "$name" "$cov" "$stats"
  else
    failed=1
    printf 'fuzz %-10s FAILED (log: %s)\n' "$name" "$logs/$name.log" >&2
    grep -E 'ERROR|SUMMARY|Test unit written|==[0-9]+==' "$logs/$name.log" | head -20 >&2
  fi
done
exit $failed
