list(APPEND STATS_TEST_SOURCES
  pca/component_variances_test.cpp
  pca/shape_pca_test.cpp
  pca/stopping_criteria_test.cpp
  pca/bending_warps_test.cpp
)
