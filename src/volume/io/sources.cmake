# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  io/volume_load.cpp
  io/nrrd_reader.cpp
  io/vol_reader.cpp
  io/raw_dat_reader.cpp
  io/nifti_file.cpp
  io/volume_nifti.cpp)
# The NRRD reader and the NIfTI files use zlib for gzip data.
find_package(ZLIB REQUIRED)
list(APPEND VOLUME_PRIVATE_LINKS ZLIB::ZLIB)
