# Appends this folder's files to EDITORS_TEST_SOURCES.
list(APPEND EDITORS_TEST_SOURCES
  reports/rtf_writer_test.cpp
  reports/text_analysis_test.cpp
)
