# Appends this folder's files to EDITORS_SOURCES.
list(APPEND EDITORS_SOURCES
  widgets/editor_controls.cpp
  widgets/editor_edits.cpp
  widgets/element_row_delegate.cpp
  widgets/list_page.cpp
  widgets/ref_list_box.cpp
  widgets/schematic_box.cpp
  widgets/schematic_scene.cpp
  widgets/template_names.cpp
  widgets/up_down.cpp
)
