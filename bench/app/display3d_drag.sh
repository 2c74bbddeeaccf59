#!/bin/sh
# Frames shown per second while a torus of 250,000 and 2,000,000 triangles is turned by a
# mouse drag in the program's 3D view, beside VTK's viewer of the same file over the same
# region, on one Xvfb server of 1600 x 1200 with Mesa's llvmpipe (display3d_drag_vs_vtk.py
# says how). Needs, besides the project's packages, python3-vtk9 (VTK's viewer) and
# libxtst-dev (to build app_display3d_drag); neither is installed by the project's scripts.
# Run from the repository root after building morvane and app_display3d_drag; arguments go
# to the script (--window 1600x1200 for a main window that fills the screen).
set -e
BUILD=${BUILD:-build}
echo "load before: $(cat /proc/loadavg)"
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
  /usr/bin/python3 bench/app/display3d_drag_vs_vtk.py --build "$BUILD" "$@"
echo "load after: $(cat /proc/loadavg)"
