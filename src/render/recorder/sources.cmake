list(APPEND RENDER_PART_SOURCES
  recorder/draw_object.cpp
  recorder/label_texture.cpp
  recorder/vdraw_canvas.cpp
)
