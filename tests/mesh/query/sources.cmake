# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  query/closest_point_test.cpp
  query/mesh_projector_test.cpp
  query/ray_intersections_test.cpp
  query/vertex_lookups_test.cpp
)
