list(APPEND DOCUMENT_TEST_SOURCES
  measure/variable_test.cpp
  measure/drawing_test.cpp
  measure/shape_model_test.cpp
  measure/shape_model_eval_test.cpp
  measure/shape_model_draw_test.cpp
  measure/shape_model_import_test.cpp
  measure/variable_draw_test.cpp
  measure/variable_draw_gl_test.cpp
  measure/render/drawing_fixture.cpp
  measure/render/line_render_test.cpp
  measure/render/presentation_spline_test.cpp
  measure/render/path_render_test.cpp
  measure/render/marker_render_test.cpp
  measure/render/tooth_render_test.cpp
  measure/render/arc_render_test.cpp
  measure/render/shape_model_render_test.cpp
  measure/render/drawing_gl_test.cpp)
