# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  compare/align_match.cpp
  compare/align_non_rigid.cpp
  compare/align_rigid.cpp
  compare/align_thread.cpp
  compare/area_bands.cpp
  compare/coords_distance.cpp
  compare/distance_thread.cpp
  compare/icp_step.cpp
  compare/mesh_distances.cpp
  compare/overlap_selection.cpp
  compare/robust_start.cpp
  compare/surface_distance.cpp
  compare/symmetry_plane.cpp
  compare/tps_warp.cpp
  compare/vertex_ranges.cpp
)
