# Appends this folder's files to EDITORS_SOURCES.
list(APPEND EDITORS_SOURCES
  base/arrange_form.cpp
  base/copy_names.cpp
  base/editor_dialogs.cpp
  base/kind_captions.cpp
  base/new_copy_dlg.cpp
  base/shown_numbers.cpp
  base/template_form.cpp
)
