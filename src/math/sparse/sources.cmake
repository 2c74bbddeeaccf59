list(APPEND MATH_SOURCES
  sparse/sparse_matrix_spd.cpp
  sparse/sparse_conjugate_gradient.cpp
)
