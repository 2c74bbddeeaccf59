# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  processing/value_mappings.cpp
  processing/slice_filters.cpp
  processing/volume_resample.cpp)
