list(APPEND RENDER_PART_SOURCES
  primitives/draw_frame.cpp
  primitives/draw_settings.cpp
  primitives/element_arcs.cpp
  primitives/line_primitives.cpp
  primitives/manipulators.cpp
  primitives/orientation_house.cpp
  primitives/point_markers.cpp
  primitives/round_shapes.cpp
  primitives/scene_furniture.cpp
  primitives/solid_shapes.cpp
  primitives/vertex_primitives.cpp
)
