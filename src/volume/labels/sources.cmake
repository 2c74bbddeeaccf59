# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  labels/voxel_labels.cpp)
