#!/usr/bin/env bash
# Installs what is missing, builds the program alone (no tests or benchmarks), and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_targets morvane
exec ./build/src/app/morvane "$@"
