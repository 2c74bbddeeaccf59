list(APPEND VOLUME_TEST_SOURCES
  queries/isosurface_queries_test.cpp)
