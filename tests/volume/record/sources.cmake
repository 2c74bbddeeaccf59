list(APPEND VOLUME_TEST_SOURCES
  record/raw_volume_test.cpp
  record/raw_volume_bricks_test.cpp
  record/raw_volume_histograms_test.cpp
  record/raw_volume_sampling_test.cpp
  record/raw_volume_xml_test.cpp
  record/volume_voxel_source_test.cpp)
