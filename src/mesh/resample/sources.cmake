# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  resample/edge_collapse.cpp
  resample/edge_split.cpp
  resample/edge_swap.cpp
  resample/local_refinement.cpp
)
