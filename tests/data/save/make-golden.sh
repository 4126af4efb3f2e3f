#!/usr/bin/env bash
# Rebuilds golden.dat from golden.json with flatc, a builder independent of the game's writer.
# The committed golden.dat is what the tests read; rerun this only when golden.json changes.
set -euo pipefail
cd "$(dirname "$0")"
schema=../../../schema/user_data.fbs
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
flatc -b --no-warnings -o "$tmp" "$schema" golden.json
mv "$tmp/golden.bin" golden.dat
