list(APPEND RENDER_PART_TEST_SOURCES
  shapes2d/shapes2d_test.cpp
)
