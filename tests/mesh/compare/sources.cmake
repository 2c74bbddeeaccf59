# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  compare/align_steps_test.cpp
  compare/compare_fixtures.cpp
  compare/mesh_distance_test.cpp
  compare/overlap_selection_test.cpp
  compare/robust_start_test.cpp
  compare/symmetry_warp_test.cpp
  ../document/tracing/tracing_samples.cpp
)
