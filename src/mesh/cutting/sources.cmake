# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  cutting/mesh_sections.cpp)
