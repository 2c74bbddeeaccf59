# The warping window and the thin-plate-spline grids window.
set(STATS_WARP_WIDGET_SOURCES
  warp/warp_tps_form.cpp
  warp/tps_view_form.cpp
)
