list(APPEND MATH_SOURCES
  sparse/sparse_matrix_spd.cpp
  sparse/sparse_amd.cpp
  sparse/sparse_cholesky.cpp
  sparse/sparse_conjugate_gradient.cpp
)
