# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  model/mesh_connectivity.cpp
  model/mesh_helper_array.cpp
  model/mesh_inertia.cpp
  model/mesh_measures.cpp
  model/mesh_normals.cpp
  model/mesh_orientation.cpp
  model/mesh_settings.cpp
  model/mesh_surface.cpp
  model/mesh_triangle_measures.cpp
  model/mesh_union.cpp
  model/mesh_undo.cpp
  model/mesh_walks.cpp
  model/mesh_xml.cpp
)
