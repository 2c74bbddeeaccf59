# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  holes/bridge_refine.cpp
  holes/bridge_stitch.cpp
  holes/fill_crossings.cpp
  holes/hole_editing.cpp
  holes/hole_list.cpp
  holes/hole_min_area.cpp
  holes/hole_stitch.cpp
  holes/min_area_split.cpp
  holes/min_area_table.cpp
  holes/stitch_apart.cpp
  holes/stitch_front.cpp
  holes/zip_meshes.cpp
  holes/zip_mesh_refine.cpp
  holes/zip_narrow_gap.cpp
)
