# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  selection/box_selection_test.cpp
  selection/curve_scale_space_test.cpp
  selection/flood_selection_test.cpp
  selection/region_grow_test.cpp
  selection/selection_groups_test.cpp
  selection/surface_points_test.cpp
)
