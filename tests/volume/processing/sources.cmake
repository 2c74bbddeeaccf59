list(APPEND VOLUME_TEST_SOURCES
  processing/slice_filters_test.cpp
  processing/value_mappings_test.cpp
  processing/volume_resample_test.cpp)
