# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  record/raw_volume.cpp
  record/raw_volume_bricks.cpp
  record/raw_volume_histograms.cpp
  record/raw_volume_labels.cpp
  record/raw_volume_sampling.cpp
  record/raw_volume_texture.cpp
  record/raw_volume_movie.cpp
  record/raw_volume_xml.cpp
  record/volume_voxel_source.cpp)
