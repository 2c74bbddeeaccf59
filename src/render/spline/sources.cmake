list(APPEND RENDER_PART_SOURCES
  spline/poly_spline.cpp
  spline/poly_spline_draw.cpp
)
