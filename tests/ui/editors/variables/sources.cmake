# Appends this folder's files to EDITORS_TEST_SOURCES.
list(APPEND EDITORS_TEST_SOURCES
  variables/norm_grid_text_test.cpp
  variables/variables_form_test.cpp
)
