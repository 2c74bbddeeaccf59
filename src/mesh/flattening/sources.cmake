# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  flattening/boundary_first_flattening.cpp
  flattening/boundary_loops.cpp
  flattening/flattening_system.cpp
  flattening/mips_disk_embedding.cpp
  flattening/pbd_flattening.cpp
  flattening/planar_projection.cpp
)
