list(APPEND RENDER_PART_SOURCES
  shapes2d/marker.cpp
  shapes2d/my_shape.cpp
  shapes2d/plain_drawing.cpp
  shapes2d/ruler_double_arrow.cpp
)
