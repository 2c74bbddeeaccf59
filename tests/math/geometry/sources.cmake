list(APPEND MATH_TEST_SOURCES
  geometry/vector_ops_test.cpp
  geometry/matrix_ops_test.cpp
  geometry/quaternion_ops_test.cpp
)
