# Appends this folder's tests to IMAGE_TEST_SOURCES.
list(APPEND IMAGE_TEST_SOURCES
  record/bitmap_resample_test.cpp
  record/raw_image_test.cpp
  record/curve_image_fit_test.cpp
  record/raw_image_draw_test.cpp
  record/raw_image_file_test.cpp
  record/raw_image_geometry_test.cpp
  record/raw_image_render_test.cpp
  record/raw_image_selection_test.cpp
  record/raw_image_stats_test.cpp
  record/raw_image_texture_test.cpp
  # Off-screen OpenGL drawing shared with the render tests.
  ../render/gl_test_context.cpp
  ../render/primitives/primitive_test_fixture.cpp
)
