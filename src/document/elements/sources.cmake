list(APPEND DOCUMENT_SOURCES
  elements/element_types.cpp
  elements/element_io.cpp
  elements/element_container.cpp
  elements/tracing_units.cpp
  elements/xray_element.cpp
  elements/xray_point.cpp
  elements/xray_point_draw.cpp
  elements/linked_points.cpp
  elements/element_view_settings.cpp
  elements/area_protocol.cpp
  elements/area_draw.cpp
  elements/hard_soft.cpp
  elements/hard_soft_movement.cpp
  elements/movement.cpp
  elements/value_text.cpp
  elements/presentation_slide.cpp
  elements/tracing_markers_3d.cpp)
