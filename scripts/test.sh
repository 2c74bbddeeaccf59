#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need a display or
# an OpenGL context get one from Xvfb.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j "$(nproc)"
