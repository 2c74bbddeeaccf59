# Appends this folder's files to MESH_DRAW_TEST_SOURCES.
list(APPEND MESH_DRAW_TEST_SOURCES
  draw/ambient_occlusion_test.cpp
  draw/mesh_captured_view_test.cpp
  draw/mesh_draw_arrays_test.cpp
  draw/mesh_draw_buffer_test.cpp
  draw/mesh_draw_fixture.cpp
  draw/mesh_draw_test.cpp
  draw/mesh_overlays_test.cpp
  draw/mesh_scene_export_test.cpp
  draw/mesh_shared_vertices_test.cpp
  draw/mesh_tps_grids_test.cpp
  draw/polygon_selection_test.cpp
)
