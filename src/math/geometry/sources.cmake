list(APPEND MATH_SOURCES
  geometry/vector_ops.cpp
  geometry/matrix_ops.cpp
  geometry/quaternion_ops.cpp
)
