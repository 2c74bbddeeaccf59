# The PCA viewer window, its shape views and small dialogs.
list(APPEND STATS_WIDGETS_SOURCES
  viewer/pca_view_form.cpp
  viewer/pca_view_draw2d.cpp
  viewer/pca_view_files.cpp
  viewer/pca_display.cpp
  viewer/pca_shape_opt_form.cpp
  viewer/select_one_dlg.cpp
  viewer/pca_movie_options.cpp
)
list(APPEND STATS_WIDGETS_SOURCES
  viewer/pca_shape_layers.cpp
  viewer/pca_shape_view.cpp
  viewer/pca_view_draw3d.cpp
  viewer/pca_view_3d.cpp
  viewer/pca_view_movie.cpp
)
