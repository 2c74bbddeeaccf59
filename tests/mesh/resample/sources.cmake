# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  resample/edge_collapse_test.cpp
  resample/edge_swap_test.cpp
  resample/local_refinement_test.cpp
)
