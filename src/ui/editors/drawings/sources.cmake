# Appends this folder's files to EDITORS_SOURCES.
list(APPEND EDITORS_SOURCES
  drawings/drawing_form.cpp
  drawings/drawing_form_parts.cpp
  drawings/drawing_form_styles.cpp
  drawings/drawing_pickers.cpp
  drawings/drawing_preview.cpp
)
