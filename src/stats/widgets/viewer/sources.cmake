# The PCA viewer window, its shape views and small dialogs.
list(APPEND STATS_WIDGETS_SOURCES
  viewer/pca_view_form.cpp
  viewer/pca_view_draw2d.cpp
  viewer/pca_view_files.cpp
  viewer/pca_display.cpp
  viewer/pca_shape_opt_form.cpp
  viewer/select_one_dlg.cpp
  viewer/pca_movie_options.cpp
  viewer/pca_view_pages.cpp
  viewer/pca_data_page.cpp
  viewer/pca_statistics_page.cpp
  viewer/pca_misc_page.cpp
  viewer/pca_dataset_size_dlg.cpp
)
list(APPEND STATS_WIDGETS_SOURCES
  viewer/pca_shape_layers.cpp
  viewer/pca_shape_view.cpp
  viewer/pca_view_draw3d.cpp
  viewer/pca_view_3d.cpp
  viewer/pca_view_movie.cpp
  viewer/pca_keyframes.cpp
)
