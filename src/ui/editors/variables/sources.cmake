# Appends this folder's files to EDITORS_SOURCES.
list(APPEND EDITORS_SOURCES
  variables/norm_grid.cpp
  variables/norm_grid_text.cpp
  variables/variable_schematic.cpp
  variables/variables_form.cpp
)
