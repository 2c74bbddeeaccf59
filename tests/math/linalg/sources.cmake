list(APPEND MATH_TEST_SOURCES
  linalg/dense_matrix_test.cpp
  linalg/dense_solve_test.cpp
  linalg/svd_test.cpp
  linalg/pca_nipals_test.cpp
  linalg/procrustes_test.cpp
  linalg/shapes_reference_test.cpp
  linalg/thin_plate_spline_test.cpp
)
