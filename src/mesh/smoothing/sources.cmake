# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  smoothing/boundary_smoothing.cpp
  smoothing/laplacian_smoothing.cpp
  smoothing/mesh_fairing.cpp
  smoothing/normal_smoothing.cpp
  smoothing/surface_snap.cpp
  smoothing/vertex_rings.cpp
)
