list(APPEND RENDER_PART_TEST_SOURCES
  spline/poly_spline_test.cpp
  spline/poly_spline_gl_test.cpp
)
