list(APPEND DOCUMENT_TEST_SOURCES
  support/canvas_test.cpp)
