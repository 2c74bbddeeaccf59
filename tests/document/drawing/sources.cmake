list(APPEND DOCUMENT_TEST_SOURCES
  drawing/drawing_fixture.cpp
  drawing/line_render_test.cpp
  drawing/presentation_spline_test.cpp
  drawing/path_render_test.cpp
  drawing/marker_render_test.cpp
  drawing/tooth_render_test.cpp
  drawing/arc_render_test.cpp
  drawing/shape_model_render_test.cpp
  drawing/drawing_gl_test.cpp)
