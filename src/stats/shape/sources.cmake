list(APPEND STATS_SOURCES
  shape/specimen_table.cpp
  shape/regressions.cpp
  shape/residuals.cpp
  shape/procrustes_helpers.cpp
  shape/column_sums.cpp
  shape/permutation_test.cpp
  shape/group_averages.cpp
  shape/movie_frames.cpp
  shape/synthetic_specimens.cpp
  shape/data_grid.cpp
  shape/data_grid_commands.cpp
  shape/shape_datasets.cpp
  shape/shape_setting.cpp
  shape/pca_results_text.cpp
  shape/pca_view_state.cpp
)
# The column sums are the whole cost of a permutation run: vectorise them.
set_source_files_properties(shape/column_sums.cpp PROPERTIES COMPILE_OPTIONS -O3)
