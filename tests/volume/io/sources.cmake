list(APPEND VOLUME_TEST_SOURCES
  io/volume_fixtures.cpp
  io/nrrd_reader_test.cpp
  io/vol_raw_reader_test.cpp
  io/volume_nifti_test.cpp
  io/analyze_file_test.cpp
  io/signed_values_test.cpp
  io/volume_load_test.cpp
  io/volume_reader_fuzz_test.cpp)
