list(APPEND DOCUMENT_TEST_SOURCES
  traced/dig_point_test.cpp
  traced/dig_point_place_test.cpp
  traced/dig_point_edits_test.cpp
  traced/landmark_draw_test.cpp
  traced/landmark_draw_gl_test.cpp
  traced/dig_snake_test.cpp
  traced/dig_snake_edits_test.cpp
  traced/curve_geometry_test.cpp
  traced/curve_projection_test.cpp
  traced/element_transform_test.cpp
  traced/curve_draw_test.cpp
  traced/curve_draw_gl_test.cpp)
