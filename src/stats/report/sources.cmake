list(APPEND STATS_SOURCES
  report/results_file.cpp
)
