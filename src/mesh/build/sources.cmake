# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  build/mesh_from_soup.cpp
  build/mesh_shapes.cpp
)
