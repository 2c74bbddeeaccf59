# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  flattening/boundary_first_flattening_test.cpp
  flattening/draft_flattening_test.cpp
  flattening/planar_projection_test.cpp
)
