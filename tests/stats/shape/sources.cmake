list(APPEND STATS_TEST_SOURCES
  shape/regressions_test.cpp
  shape/residuals_test.cpp
  shape/procrustes_helpers_test.cpp
  shape/permutation_test_test.cpp
  shape/group_averages_test.cpp
  shape/movie_frames_test.cpp
  shape/synthetic_specimens_test.cpp
  shape/data_grid_test.cpp
  shape/shape_datasets_test.cpp
  shape/shape_setting_test.cpp
  shape/pca_results_text_test.cpp
  shape/pca_view_state_test.cpp
)
