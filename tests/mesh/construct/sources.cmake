# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  construct/ball_pivot_context_test.cpp
  construct/ball_pivoting_test.cpp
  construct/height_field_test.cpp
  construct/label_mesh_test.cpp
  construct/primitive_shapes_test.cpp
  construct/raw_grid_mc_test.cpp
  construct/variable_threshold_mc_test.cpp
)
