# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  solid/intersect_mesh.cpp
  solid/project_mesh.cpp
  solid/boolean.cpp
  solid/boolean_meetings.cpp
  solid/boolean_split.cpp
  solid/boolean_pieces.cpp
  solid/boolean_result.cpp
  solid/boolean_rounding.cpp
  solid/crossing_points.cpp
  solid/boolean_band.cpp
  solid/boolean_classify.cpp
  solid/boolean_seams.cpp
  solid/boolean_zip.cpp
  solid/self_crossings.cpp
  solid/drop_plane_pbd.cpp
  solid/drop_plane_tumble.cpp
  solid/hollow.cpp
  solid/hollow_old.cpp
  solid/hollow_shell.cpp
  solid/rigid_body_step.cpp
  solid/sdf_field.cpp
  solid/seam_band.cpp
  solid/segment_boolean.cpp
  solid/segment_queries.cpp
  solid/tri_tri_intersect.cpp
)
