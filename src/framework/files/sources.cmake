list(APPEND FRAMEWORK_PART_SOURCES
  files/base64.cpp
  files/content_hash.cpp
  files/file_io.cpp
  files/file_utils.cpp
  files/large_buffer.cpp
  files/mapped_file.cpp
  files/replacing_file.cpp
  files/scratch_file.cpp
  files/streams.cpp
)
