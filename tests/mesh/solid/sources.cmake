# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  solid/intersect_mesh_test.cpp
  solid/project_mesh_test.cpp
  solid/boolean_test.cpp
  solid/boolean_stages_test.cpp
)
