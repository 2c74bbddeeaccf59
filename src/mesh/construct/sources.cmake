# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  construct/ball_pivot_context.cpp
  construct/ball_pivoting.cpp
  construct/height_field.cpp
  construct/label_mesh.cpp
  construct/primitive_shapes.cpp
  construct/raw_grid_mc.cpp
  construct/variable_threshold_mc.cpp
)
