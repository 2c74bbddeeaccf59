# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  cutting/cut_line.cpp
  cutting/mesh_sections.cpp)
