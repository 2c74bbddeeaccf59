list(APPEND MATH_SOURCES
  geometry/vector_ops.cpp
  geometry/matrix_ops.cpp
  geometry/quaternion_ops.cpp
)
list(APPEND MATH_SOURCES
  geometry/orthonormalize.cpp
  geometry/matrix_decompose.cpp
  geometry/rotation_builders.cpp
)
list(APPEND MATH_SOURCES
  geometry/sym_eigen3.cpp
  geometry/sphere_centre.cpp
)
