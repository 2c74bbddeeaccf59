# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  texture/distance_texture.cpp
  texture/mesh_texture.cpp
  texture/texture_mapping.cpp
)
