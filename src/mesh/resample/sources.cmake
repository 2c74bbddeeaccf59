# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  resample/edge_swap.cpp
)
