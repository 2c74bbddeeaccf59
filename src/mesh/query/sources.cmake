# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  query/closest_point.cpp
  query/mesh_projector.cpp
  query/mesh_spatial_index.cpp
  query/ray_intersections.cpp
  query/vertex_lookups.cpp
)
