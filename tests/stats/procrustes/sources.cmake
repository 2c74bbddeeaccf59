list(APPEND STATS_TEST_SOURCES
  procrustes/generalized_procrustes_test.cpp
)
