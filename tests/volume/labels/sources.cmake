list(APPEND VOLUME_TEST_SOURCES
  labels/label_morphology_test.cpp
  labels/label_point_cloud_test.cpp
  labels/voxel_editing_test.cpp
  labels/voxel_labels_test.cpp
  labels/voxel_selection_test.cpp)
