# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  solid/intersect_mesh_test.cpp
  solid/project_mesh_test.cpp
  solid/boolean_test.cpp
  solid/boolean_stages_test.cpp
  solid/self_crossings_test.cpp
  solid/drop_plane_pbd_test.cpp
  solid/drop_plane_tumble_test.cpp
  solid/hollow_test.cpp
  solid/hollow_old_test.cpp
  solid/rigid_body_step_test.cpp
  solid/sdf_field_test.cpp
  solid/segment_boolean_test.cpp
  solid/segment_queries_test.cpp
  solid/solid_fixtures.cpp
  solid/tri_tri_intersect_test.cpp
)
