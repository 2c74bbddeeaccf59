# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  selection/box_selection.cpp
  selection/curve_scale_space.cpp
  selection/flood_selection.cpp
  selection/region_grow.cpp
  selection/selection_groups.cpp
  selection/surface_points.cpp
)
