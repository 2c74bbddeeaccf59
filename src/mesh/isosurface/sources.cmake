# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  isosurface/iso_install.cpp
  isosurface/iso_twins.cpp
  isosurface/marching_cubes.cpp
  isosurface/mc_patches.cpp
  isosurface/mc_tables.cpp
  isosurface/surface_nets.cpp
)
