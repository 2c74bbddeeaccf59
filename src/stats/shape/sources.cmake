list(APPEND STATS_SOURCES
  shape/specimen_table.cpp
  shape/regressions.cpp
  shape/residuals.cpp
  shape/procrustes_helpers.cpp
  shape/permutation_test.cpp
  shape/group_averages.cpp
  shape/movie_frames.cpp
  shape/synthetic_specimens.cpp
)
