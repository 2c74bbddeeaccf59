# Appends this folder's files to EDITORS_TEST_SOURCES.
list(APPEND EDITORS_TEST_SOURCES
  relations/element_editors_test.cpp
)
