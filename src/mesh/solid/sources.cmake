# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  solid/drop_plane_pbd.cpp
  solid/hollow.cpp
  solid/rigid_body_step.cpp
  solid/sdf_field.cpp
)
