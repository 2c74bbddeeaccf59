list(APPEND STATS_SOURCES
  report/procrustes_pca_run.cpp
  report/results_file.cpp
)
