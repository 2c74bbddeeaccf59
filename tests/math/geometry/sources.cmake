list(APPEND MATH_TEST_SOURCES
  geometry/vector_ops_test.cpp
  geometry/matrix_ops_test.cpp
  geometry/quaternion_ops_test.cpp
)
list(APPEND MATH_TEST_SOURCES
  geometry/matrix_decompose_test.cpp
  geometry/rotation_builders_test.cpp
)
list(APPEND MATH_TEST_SOURCES
  geometry/sym_eigen3_test.cpp
)
list(APPEND MATH_TEST_SOURCES
  geometry/predicates_test.cpp
  geometry/exact_number_test.cpp
  geometry/triangle_contact_test.cpp
)
list(APPEND MATH_TEST_SOURCES
  geometry/curves_test.cpp
  geometry/box_ray_test.cpp
  geometry/sphere_directions_test.cpp
)
list(APPEND MATH_TEST_SOURCES
  geometry/containment_test.cpp
  geometry/closest_point_test.cpp
  geometry/convex_hull_test.cpp
)
list(APPEND MATH_TEST_SOURCES
  geometry/angles_test.cpp
  geometry/delaunay_test.cpp
)
