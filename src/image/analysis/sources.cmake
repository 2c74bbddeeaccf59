# Appends this folder's files to IMAGE_SOURCES.
list(APPEND IMAGE_SOURCES
  analysis/box_count_2d.cpp
  analysis/fractal_box_counting.cpp
  analysis/image_morph.cpp
  analysis/interest_points.cpp
  analysis/morph_texture.cpp
  analysis/mutual_information.cpp
  analysis/non_local_means.cpp
  analysis/phase_congruency.cpp
  analysis/raw_image_analysis.cpp
  analysis/susan.cpp)
