list(APPEND STATS_TEST_SOURCES
  report/results_file_test.cpp
)
