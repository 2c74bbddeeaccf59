# Appends this folder's files to EDITORS_SOURCES.
list(APPEND EDITORS_SOURCES
  lists/analyses_form.cpp
  lists/protocols_form.cpp
)
