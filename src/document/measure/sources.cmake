list(APPEND DOCUMENT_SOURCES
  measure/drawing.cpp
  measure/drawing_kinds.cpp
  measure/drawing_files.cpp
  measure/variable.cpp
  measure/variable_kinds.cpp
  measure/variable_files.cpp
  measure/shape_model.cpp
  measure/shape_model_files.cpp
  measure/shape_model_eval.cpp
  measure/shape_model_draw.cpp
  measure/shape_model_import.cpp
  measure/variable_draw.cpp
  measure/variable_hint.cpp
  measure/variable_hint_points.cpp)
