# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  build/mesh_from_soup_test.cpp
  build/mesh_shapes_test.cpp
)
