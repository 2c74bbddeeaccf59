# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  draw/ambient_occlusion.cpp
  draw/mesh_draw.cpp
  draw/mesh_draw_arrays.cpp
  draw/mesh_draw_reports.cpp
  draw/mesh_overlays.cpp
  draw/mesh_scene_export.cpp
  draw/mesh_shader_pass.cpp
  draw/mesh_shared_vertices.cpp
  draw/mesh_tps_grids.cpp
  draw/octree_voxel_display.cpp
  draw/polygon_selection.cpp
  draw/vertex_samples.cpp
)
