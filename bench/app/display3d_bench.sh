#!/bin/sh
# The 3D view's benchmark beside VTK's rendering of the same meshes, on one Xvfb server
# with Mesa's llvmpipe. Needs xvfb and, for the comparison, python3-vtk9 (not installed by
# the project's scripts). Run from the repository root after building app_display3d_bench.
set -e
BUILD=${BUILD:-build}
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh -c "
  QT_QPA_PLATFORM=xcb $BUILD/bench/app_display3d_bench --benchmark_min_time=2
  /usr/bin/python3 bench/app/display3d_vs_vtk.py"
