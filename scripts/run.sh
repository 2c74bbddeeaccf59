#!/usr/bin/env bash
# Installs what is missing, builds, and starts Morvane.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
exec ./build/src/app/morvane "$@"
