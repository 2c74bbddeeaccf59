#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need a display or
# an OpenGL context get one from Xvfb; -noreset keeps it from resetting whenever its
# last client leaves, which would refuse the connections of tests starting meanwhile.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_targets
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir build --output-on-failure -j "$(nproc)"
