list(APPEND STATS_TEST_SOURCES
  warp/warp_group_test.cpp
  warp/warp_run_test.cpp
  warp/tps_grid_reference_test.cpp
)
