list(APPEND STATS_SOURCES
  plot/plot_settings.cpp
  plot/plot_preparation.cpp
  plot/plot_scene.cpp
  plot/plot_volume.cpp
  plot/plot_eps.cpp
)
