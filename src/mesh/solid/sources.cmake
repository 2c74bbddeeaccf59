# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  solid/intersect_mesh.cpp
  solid/project_mesh.cpp)
