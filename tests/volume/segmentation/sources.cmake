list(APPEND VOLUME_TEST_SOURCES
  segmentation/region_grow_test.cpp
  segmentation/surface_grow_test.cpp)
