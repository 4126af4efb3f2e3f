#!/usr/bin/env bash
# The save loader fuzzer for a bounded time (see run-fuzzer.sh).
# Usage: fuzz/run-save-fuzzer.sh SECONDS
exec "$(dirname "$0")/run-fuzzer.sh" save "${1:?usage: $0 SECONDS}"
