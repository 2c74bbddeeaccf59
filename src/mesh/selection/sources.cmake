# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  selection/selection_groups.cpp
)
