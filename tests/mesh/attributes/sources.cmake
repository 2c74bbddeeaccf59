# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  attributes/attribute_references.cpp
  attributes/isolines_test.cpp
  attributes/vertex_attributes_test.cpp
)
