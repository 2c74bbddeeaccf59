# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  filters/bilateral_filters.cpp
  filters/box_filters.cpp
  filters/zero_crossing_filter.cpp)
