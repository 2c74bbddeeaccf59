# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  io/mesh_file_common.cpp
  io/mesh_linked_file.cpp
  io/mesh_load.cpp
  io/obj_file.cpp
  io/off_reader.cpp
  io/ply_format.cpp
  io/ply_reader.cpp
  io/ply_writer.cpp
  io/scan_readers.cpp
  io/stl_file.cpp
  io/sur_file.cpp
  io/tsb_reader.cpp
  io/viff_mesh.cpp
  io/wrl_reader.cpp
)
