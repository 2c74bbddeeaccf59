# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  smoothing/boundary_smoothing_test.cpp
  smoothing/laplacian_smoothing_test.cpp
  smoothing/mesh_fairing_test.cpp
  smoothing/normal_smoothing_test.cpp
)
