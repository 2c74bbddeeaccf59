list(APPEND STATS_TEST_SOURCES
  derived/average_dataset_test.cpp
  derived/shape_order_test.cpp
  derived/random_datasets_test.cpp
  derived/average_run_test.cpp
  derived/shape_order_run_test.cpp
  derived/random_datasets_run_test.cpp
)
