list(APPEND DOCUMENT_TEST_SOURCES
  support/canvas_test.cpp
  support/translated_text.cpp)
