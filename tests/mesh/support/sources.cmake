# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  support/mesh_fixtures.cpp
  support/query_references.cpp
  support/similarity.cpp
  support/volume_grids.cpp
)
