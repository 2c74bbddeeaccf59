list(APPEND DOCUMENT_TEST_SOURCES
  tracing/dataset_file_test.cpp
  tracing/dataset_test.cpp
  tracing/auto_digitize_test.cpp
  tracing/tps_grids_draw_test.cpp
  tracing/movement_test.cpp
  tracing/record_widgets_test.cpp
  tracing/shape_distances_test.cpp
  tracing/sliding_test.cpp
  tracing/template_editing_test.cpp
  tracing/template_files_test.cpp
  tracing/template_test.cpp
  tracing/tracing_draw_gl_test.cpp
  tracing/tracing_draw_test.cpp
  tracing/tracing_markers_3d_test.cpp
  tracing/tracing_samples.cpp
)
