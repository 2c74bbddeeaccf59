list(APPEND DOCUMENT_SOURCES
  drawing/presentation_slide.cpp
  drawing/position_styles.cpp
  drawing/render_tools.cpp
  drawing/graphic_draw.cpp
  drawing/graphic_render.cpp
  drawing/line_render.cpp
  drawing/path_parser.cpp
  drawing/path_render.cpp
  drawing/marker_render.cpp
  drawing/tooth_outlines.cpp
  drawing/tooth_render.cpp
  drawing/arc_render.cpp)
