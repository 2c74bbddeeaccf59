# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  repair/manifold_test_test.cpp
  repair/mesh_checks_test.cpp
  repair/non_manifold_vertices_test.cpp
  repair/reference_meshes_test.cpp
  repair/repair_on_load_test.cpp
  repair/repair_sequence_test.cpp
)
