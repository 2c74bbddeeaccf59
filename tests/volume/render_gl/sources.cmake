# Appends this folder's files to VOLUME_GL_TEST_SOURCES.
list(APPEND VOLUME_GL_TEST_SOURCES
  render_gl/volume_gl_fixture.cpp
  render_gl/volume_gl_test.cpp
  render_gl/slice_drawing_gl_test.cpp
  render_gl/widget_drawing_gl_test.cpp
  render_gl/histogram_drawing_gl_test.cpp
  render_gl/vol_slice_draw_test.cpp)
