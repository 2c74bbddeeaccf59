list(APPEND DOCUMENT_TEST_SOURCES
  measure/variable_test.cpp
  measure/drawing_test.cpp
  measure/shape_model_test.cpp
  measure/shape_model_eval_test.cpp
  measure/shape_model_draw_test.cpp
  measure/shape_model_import_test.cpp
  measure/variable_draw_test.cpp
  measure/variable_draw_gl_test.cpp)
