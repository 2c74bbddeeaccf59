# Appends this folder's files to IMAGE_SOURCES.
list(APPEND IMAGE_SOURCES
  processing/auto_thresholds.cpp
  processing/bitmap_rotation.cpp
  processing/bitmap_threshold.cpp
  processing/colour_map_tables.cpp
  processing/colour_maps.cpp
  processing/contrast.cpp
  processing/contrast_tiles.cpp
  processing/edge_preserving.cpp
  processing/grey_arrays.cpp
  processing/live_wire_filters.cpp
  processing/local_threshold.cpp
  processing/multi_otsu.cpp
  processing/raw_image_filters.cpp)
