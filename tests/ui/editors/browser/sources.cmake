# Appends this folder's files to EDITORS_TEST_SOURCES.
list(APPEND EDITORS_TEST_SOURCES
  browser/template_browser_test.cpp
  browser/template_paste_form_test.cpp
)
