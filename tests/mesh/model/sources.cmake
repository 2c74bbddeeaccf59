# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  model/mesh_connectivity_test.cpp
  model/mesh_inertia_test.cpp
  model/mesh_measures_test.cpp
  model/mesh_normals_test.cpp
  model/mesh_orientation_test.cpp
  model/mesh_surface_test.cpp
  model/mesh_triangle_measures_test.cpp
  model/mesh_union_test.cpp
  model/mesh_undo_test.cpp
  model/mesh_walks_test.cpp
  model/mesh_xml_test.cpp
)
