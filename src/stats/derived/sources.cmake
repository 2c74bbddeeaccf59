list(APPEND STATS_SOURCES
  derived/average_dataset.cpp
  derived/shape_order.cpp
  derived/random_datasets.cpp
  derived/shape_from_numbers.cpp
  derived/patient_datasets.cpp
  derived/average_run.cpp
  derived/random_datasets_run.cpp
  derived/shape_order_run.cpp
)
