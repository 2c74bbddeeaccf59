list(APPEND FRAMEWORK_PART_SOURCES
  translation/resource_string.cpp
)
