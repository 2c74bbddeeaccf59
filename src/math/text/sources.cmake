list(APPEND MATH_SOURCES
  text/age_format.cpp
  text/sorting.cpp
  text/text_helpers.cpp
)
