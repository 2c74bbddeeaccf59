# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  labels/label_morphology.cpp
  labels/label_point_cloud.cpp
  labels/voxel_editing.cpp
  labels/voxel_labels.cpp
  labels/voxel_selection.cpp)
