list(APPEND VOLUME_TEST_SOURCES
  filters/neighbourhood_filters_test.cpp)
