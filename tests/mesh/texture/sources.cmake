# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  texture/distance_texture_test.cpp
  texture/mesh_texture_test.cpp
  texture/texture_mapping_test.cpp
)
