list(APPEND VOLUME_TEST_SOURCES
  labels/voxel_labels_test.cpp)
