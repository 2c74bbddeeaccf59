list(APPEND VOLUME_TEST_SOURCES
  slices/vol_slice_geometry_test.cpp
  slices/vol_slice_record_test.cpp
  slices/vol_slice_sampling_test.cpp
  slices/vol_slice_sections_test.cpp
  slices/vol_slice_xml_test.cpp)
