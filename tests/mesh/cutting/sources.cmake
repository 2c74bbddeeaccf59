list(APPEND MESH_TEST_SOURCES
  cutting/cut_line_cut_test.cpp
  cutting/cut_line_test.cpp
  cutting/cap_flips_test.cpp
  cutting/crop_in_place_test.cpp
  cutting/cutting_references_test.cpp
  cutting/farthest_point_test.cpp
  cutting/mesh_sections_test.cpp
  cutting/plane_cut_test.cpp
  cutting/plane_deletion_test.cpp
  cutting/section_walk_test.cpp)
