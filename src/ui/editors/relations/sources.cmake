# Appends this folder's files to EDITORS_SOURCES.
list(APPEND EDITORS_SOURCES
  relations/areas_views_forms.cpp
  relations/element_editor_helpers.cpp
  relations/hard_soft_form.cpp
  relations/orient_form.cpp
  relations/pcas_form.cpp
  relations/relation_schematics.cpp
  relations/sliding_group_form.cpp
  relations/supimps_form.cpp
)
