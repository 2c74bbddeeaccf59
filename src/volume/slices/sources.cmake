# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  slices/vol_slice.cpp
  slices/vol_slice_geometry.cpp
  slices/vol_slice_sampling.cpp
  slices/vol_slice_sections.cpp
  slices/vol_slice_strips.cpp
  slices/vol_slice_draw.cpp
  slices/vol_slice_xml.cpp)
