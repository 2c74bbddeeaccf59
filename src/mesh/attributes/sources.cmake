# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  attributes/isolines.cpp
  attributes/vertex_attributes.cpp
)
