list(APPEND STATS_WIDGETS_SOURCES
  plot/plot_gl_scene.cpp
  plot/plot_view.cpp
  plot/plot_recording.cpp
  plot/plot_options_form.cpp
  plot/plot_options_panels.cpp
  plot/plot_export_commands.cpp
)
list(APPEND STATS_WIDGETS_SOURCES plot/pca_view_plot.cpp plot/pca_shape_win.cpp plot/plot_popup_menu.cpp)
