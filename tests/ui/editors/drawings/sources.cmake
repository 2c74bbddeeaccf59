# Appends this folder's files to EDITORS_TEST_SOURCES.
list(APPEND EDITORS_TEST_SOURCES
  drawings/drawing_form_test.cpp
)
