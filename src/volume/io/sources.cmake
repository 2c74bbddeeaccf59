# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  io/volume_load.cpp
  io/nrrd_reader.cpp
  io/vol_reader.cpp
  io/raw_dat_reader.cpp
  io/nifti_file.cpp
  io/volume_nifti.cpp
  io/analyze_file.cpp
  io/gzip_stream.cpp
  io/gipl_file.cpp
  io/volume_analyze.cpp)
# The NRRD reader and the NIfTI and Analyze files use zlib for gzip data.
find_package(ZLIB REQUIRED)
list(APPEND VOLUME_PRIVATE_LINKS ZLIB::ZLIB)
