# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  isosurface/iso_twins_test.cpp
  isosurface/iso_voxels_test.cpp
  isosurface/marching_cubes_test.cpp
  isosurface/surface_nets_test.cpp
)
