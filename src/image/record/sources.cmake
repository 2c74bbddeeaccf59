# Appends this folder's files to IMAGE_SOURCES.
list(APPEND IMAGE_SOURCES
  record/bitmap_resample.cpp
  record/raw_image.cpp
  record/raw_image_draw.cpp
  record/raw_image_geometry.cpp
  record/raw_image_render.cpp
  record/raw_image_selection.cpp
  record/raw_image_slices.cpp
  record/raw_image_stats.cpp
  record/raw_image_texture.cpp
  record/raw_image_xml.cpp
)
