list(APPEND DOCUMENT_SOURCES
  elements/element_types.cpp
  elements/element_io.cpp
  elements/element_container.cpp
  elements/element_factory.cpp
  elements/tracing_units.cpp
  elements/xray_element.cpp
  elements/xray_point.cpp
  elements/xray_point_draw.cpp
  elements/dig_point.cpp
  elements/dig_point_kinds.cpp
  elements/dig_point_files.cpp
  elements/dig_snake.cpp
  elements/dig_snake_files.cpp
  elements/area_protocol.cpp
  elements/sliding_group.cpp
  elements/hard_soft.cpp
  elements/hard_soft_movement.cpp)
