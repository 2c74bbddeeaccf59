list(APPEND DOCUMENT_SOURCES
  traced/dig_point.cpp
  traced/dig_point_draw.cpp
  traced/dig_point_files.cpp
  traced/dig_point_kinds.cpp
  traced/dig_point_place.cpp
  traced/dig_point_edits.cpp
  traced/dig_point_series.cpp
  traced/dig_snake.cpp
  traced/dig_snake_draw.cpp
  traced/dig_snake_files.cpp
  traced/dig_snake_edits.cpp
  traced/dig_snake_relocate.cpp
  traced/curve_geometry.cpp
  traced/curve_image_fit.cpp
  traced/curve_projection.cpp
  traced/sliding_group.cpp
  traced/sliding_group_edits.cpp)
