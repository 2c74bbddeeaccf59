list(APPEND MATH_TEST_SOURCES
  text/sorting_test.cpp
)
