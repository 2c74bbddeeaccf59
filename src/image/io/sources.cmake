# Appends this folder's files to IMAGE_SOURCES.
list(APPEND IMAGE_SOURCES
  io/pgm_format.cpp
  io/imaging_plate_raw.cpp
  io/png_encoder.cpp
  io/png_decoder.cpp
  io/jpeg_encoder.cpp
  io/sample_intake.cpp
  io/raw_image_io.cpp)
# The PNG writer and reader use zlib; the JPEG writer is libjpeg.
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
list(APPEND IMAGE_PRIVATE_LINKS ZLIB::ZLIB JPEG::JPEG)
