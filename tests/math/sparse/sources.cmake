list(APPEND MATH_TEST_SOURCES
  sparse/sparse_matrix_spd_test.cpp
  sparse/sparse_cholesky_test.cpp
  sparse/sparse_conjugate_gradient_test.cpp
)
