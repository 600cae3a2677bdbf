#!/bin/sh
# Runs fuzz targets for a bounded time each, one after another.
#   fuzz/run_fuzz.sh BIN_DIR WORK_DIR LIMIT [TARGET...]
# BIN_DIR holds the fuzz_<name> programs; WORK_DIR receives the corpus each
# run grows (work/<name>), the inputs of faults (findings/<name>/) and the
# logs (<name>.log). The seeds in fuzz/corpus/<name> are read, never written.
# LIMIT is the seconds per target, or runs=N for N inputs per target (a smoke
# run for CI; runs=0 only replays the seeds). Exits non-zero when any target
# found a fault.
set -u
[ $# -ge 3 ] || { echo "usage: $0 BIN_DIR WORK_DIR SECONDS|runs=N [TARGET...]" >&2; exit 2; }
bin=$1 work=$2 limit=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
targets=${*:-"ini transponder_file chart_page geolocation city_table language_file sntp mpeg_audio ts_packet ts_reader cli_options http_answer pasted_coordinates"}
status=0
for t in $targets; do
  mkdir -p "$work/work/$t" "$work/findings/$t"
  dict=
  [ -f "$here/$t.dict" ] && dict="-dict=$here/$t.dict"
  case $limit in
  runs=*) bound="-$limit" ;;
  *) bound="-max_total_time=$limit" ;;
  esac
  # shellcheck disable=SC2086
  "$bin/fuzz_$t" "$work/work/$t" "$here/corpus/$t" $bound $dict -rss_limit_mb=1024 -timeout=5 -max_len=4096 \
    -artifact_prefix="$work/findings/$t/" -print_final_stats=1 >"$work/$t.log" 2>&1
  rc=$?
  line=$(grep -E '^#[0-9]+[[:space:]]+(DONE|INITED)' "$work/$t.log" | tail -1)
  echo "$t: exit $rc; $line"
  [ $rc -eq 0 ] || status=1
done
exit $status
