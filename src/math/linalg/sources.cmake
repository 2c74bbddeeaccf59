list(APPEND MATH_SOURCES
  linalg/dense_matrix.cpp
  linalg/dense_solve.cpp
  linalg/svd.cpp
  linalg/pca_nipals.cpp
  linalg/procrustes.cpp
  linalg/thin_plate_spline.cpp
)
