list(APPEND MATH_SOURCES
  text/sorting.cpp
)
