# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  solid/boolean_test.cpp
  solid/boolean_stages_test.cpp
)
