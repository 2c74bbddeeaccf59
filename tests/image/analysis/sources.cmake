# Appends this folder's tests to IMAGE_TEST_SOURCES.
list(APPEND IMAGE_TEST_SOURCES
  analysis/box_count_test.cpp
  analysis/image_morph_test.cpp
  analysis/interest_points_test.cpp
  analysis/mutual_information_test.cpp
  analysis/non_local_means_test.cpp
  analysis/phase_congruency_test.cpp
  analysis/susan_test.cpp)
