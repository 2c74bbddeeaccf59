list(APPEND STATS_SOURCES
  warp/warp_group.cpp
  warp/warp_operations.cpp
  warp/warp_run.cpp
)
