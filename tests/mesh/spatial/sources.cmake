# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  spatial/bounding_volume_test.cpp
  spatial/kd_tree_test.cpp
  spatial/kd_tree_tri_test.cpp
)
