# Appends this folder's files to EDITORS_TEST_SOURCES.
list(APPEND EDITORS_TEST_SOURCES
  support/editor_fixture.cpp
  support/editor_test_support.cpp
  support/template_fixture.cpp
  support/tracing_fixture.cpp
)
