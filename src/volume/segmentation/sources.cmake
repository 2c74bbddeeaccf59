# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  segmentation/region_grow.cpp
  segmentation/surface_grow.cpp)
