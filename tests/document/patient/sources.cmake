list(APPEND DOCUMENT_TEST_SOURCES
  patient/dirty_tracking_test.cpp
  patient/test_records.cpp
)
