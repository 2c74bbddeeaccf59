list(APPEND DOCUMENT_TEST_SOURCES
  tracing/template_files_test.cpp
  tracing/template_test.cpp
  tracing/tracing_samples.cpp
)
