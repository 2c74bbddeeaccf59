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
list(APPEND MATH_SOURCES
  geometry/predicates.cpp
  geometry/exact_number.cpp
  geometry/triangle_contact.cpp
)
# The error-free sums and products must not be fused into multiply-adds.
set_source_files_properties(geometry/predicates.cpp geometry/exact_number.cpp PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
list(APPEND MATH_SOURCES
  geometry/curves.cpp
  geometry/box_ray.cpp
  geometry/sphere_directions.cpp
)
list(APPEND MATH_SOURCES
  geometry/containment.cpp
  geometry/closest_point.cpp
  geometry/convex_hull.cpp
)
list(APPEND MATH_SOURCES
  geometry/angles.cpp
  geometry/delaunay.cpp
)
