# Appends this folder's tests to IMAGE_TEST_SOURCES.
list(APPEND IMAGE_TEST_SOURCES
  io/io_test_support.cpp
  io/pgm_format_test.cpp
  io/imaging_plate_raw_test.cpp)
list(APPEND IMAGE_TEST_SOURCES
  io/encoders_test.cpp
  io/sample_intake_test.cpp)
list(APPEND IMAGE_TEST_SOURCES io/readers_fuzz_test.cpp)
list(APPEND IMAGE_TEST_SOURCES io/raw_image_io_test.cpp io/png_samples_test.cpp)
