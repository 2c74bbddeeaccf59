# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  texture/mesh_texture.cpp
  texture/texture_mapping.cpp
)
