# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  repair/fan_counts.cpp
  repair/manifold_test.cpp
  repair/mesh_checks.cpp
  repair/non_manifold_vertices.cpp
  repair/piece_orientation.cpp
  repair/repair_sequence.cpp
)
