list(APPEND MATH_TEST_SOURCES
  text/age_format_test.cpp
  text/sorting_test.cpp
  text/text_helpers_test.cpp
)
