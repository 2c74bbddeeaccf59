# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  cutting/cap_flips.cpp
  cutting/clip_crop.cpp
  cutting/cut_line_cut.cpp
  cutting/cut_line.cpp
  cutting/farthest_point.cpp
  cutting/mesh_sections.cpp
  cutting/plane_caps.cpp
  cutting/plane_split.cpp
  cutting/point_tree_2d.cpp
  cutting/section_walk.cpp)
