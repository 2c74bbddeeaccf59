list(APPEND MESH_TEST_SOURCES
  cutting/mesh_sections_test.cpp)
