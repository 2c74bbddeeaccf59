list(APPEND STATS_TEST_SOURCES
  batch/dataset_batch_test.cpp
)
