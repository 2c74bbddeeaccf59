list(APPEND STATS_SOURCES
  batch/dataset_table.cpp
  batch/dataset_batch.cpp
)
