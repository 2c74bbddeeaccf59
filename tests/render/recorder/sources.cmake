list(APPEND RENDER_PART_TEST_SOURCES
  recorder/draw_object_test.cpp
  recorder/vdraw_canvas_test.cpp
)
