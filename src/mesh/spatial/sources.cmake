# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  spatial/bounding_volume.cpp
  spatial/kd_tree.cpp
  spatial/kd_tree_tri.cpp
  spatial/octree.cpp
)
