list(APPEND STATS_TEST_SOURCES
  plot/plot_preparation_test.cpp
  plot/plot_scene_test.cpp
  plot/plot_volume_test.cpp
  plot/plot_eps_test.cpp
  plot/plot_settings_test.cpp
)
