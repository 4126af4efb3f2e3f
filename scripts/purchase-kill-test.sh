#!/bin/sh
# The long purchase kill test: the game, buying gem packs, is killed (SIGKILL) at random moments
# KILLS times (120 by default) and started again; afterwards every paid transaction must be
# granted exactly once. The suite runs the same test with a handful of kills.
# Usage: scripts/purchase-kill-test.sh [KILLS] [BUILD_DIR]
set -eu
kills=${1:-120}
build=${2:-build/dev}
WHISKER_PURCHASE_KILLS=$kills exec "$build/tests/game_tests" \
  --gtest_filter='PurchaseKill.*'
