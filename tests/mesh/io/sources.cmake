# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  io/mesh_io_support.cpp
  io/fuzz_crashers_test.cpp
  io/mesh_file_fuzz_test.cpp
  io/mesh_file_references_test.cpp
  io/mesh_linked_file_test.cpp
  io/mesh_load_test.cpp
  io/obj_file_test.cpp
  io/off_file_test.cpp
  io/ply_file_test.cpp
  io/scan_file_test.cpp
  io/stl_file_test.cpp
  io/sur_file_test.cpp
  io/viff_mesh_test.cpp
  io/wrl_tsb_file_test.cpp
)
