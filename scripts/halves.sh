#!/usr/bin/env bash
# Runs a test command as two halves side by side, for tests that mostly wait (on Node starting, on
# a browser): each half gets GoogleTest's shard variables (GTEST_TOTAL_SHARDS=2, GTEST_SHARD_INDEX
# 0 or 1), its output goes to LOG.0 or LOG.1, both are printed once both have ended, and the run
# fails when either half does.
#   bash scripts/halves.sh LOG COMMAND...
set -euo pipefail
log=$1
shift
pids=()
for half in 0 1; do
  GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$half "$@" >"$log.$half" 2>&1 &
  pids+=($!)
done
failed=0
for half in 0 1; do
  wait "${pids[$half]}" || failed=1
  cat "$log.$half"
done
exit $failed
