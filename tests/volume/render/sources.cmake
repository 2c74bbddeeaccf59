# Appends this folder's files to VOLUME_TEST_SOURCES.
list(APPEND VOLUME_TEST_SOURCES
  render/transfer_widget_test.cpp
  render/transfer_lut_test.cpp
  render/transfer_file_test.cpp
  render/volume_render_settings_test.cpp)
list(APPEND VOLUME_TEST_SOURCES render/soft_ray_test.cpp)
list(APPEND VOLUME_TEST_SOURCES render/volume_picking_test.cpp)
list(APPEND VOLUME_TEST_SOURCES render/slice_bitmaps_test.cpp)
list(APPEND VOLUME_TEST_SOURCES render/local_thresholds_test.cpp)
list(APPEND VOLUME_TEST_SOURCES render/slice_drawing_test.cpp)
list(APPEND VOLUME_TEST_SOURCES render/histogram_drawing_test.cpp)
list(APPEND VOLUME_TEST_SOURCES render/draw_change_test.cpp)
list(APPEND VOLUME_TEST_SOURCES render/luminance_texture_test.cpp)
