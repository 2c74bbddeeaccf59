# Appends this folder's files to EDITORS_TEST_SOURCES.
list(APPEND EDITORS_TEST_SOURCES
  base/copy_names_test.cpp
  base/template_form_test.cpp
)
