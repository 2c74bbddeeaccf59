list(APPEND STATS_SOURCES
  procrustes/generalized_procrustes.cpp
)
