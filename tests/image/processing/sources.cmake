# Appends this folder's tests to IMAGE_TEST_SOURCES.
list(APPEND IMAGE_TEST_SOURCES
  processing/colour_maps_test.cpp
  processing/contrast_test.cpp
  processing/live_wire_filters_test.cpp
  processing/raw_image_filters_test.cpp
  processing/smoothing_test.cpp
  processing/thresholds_test.cpp)
