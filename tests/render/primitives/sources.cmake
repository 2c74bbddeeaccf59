list(APPEND RENDER_PART_TEST_SOURCES
  primitives/element_arcs_test.cpp
  primitives/line_primitives_test.cpp
  primitives/manipulators_test.cpp
  primitives/point_markers_test.cpp
  primitives/primitive_test_fixture.cpp
  primitives/reference_images_test.cpp
  primitives/round_shapes_test.cpp
  primitives/scene_furniture_test.cpp
  primitives/solid_shapes_test.cpp
  primitives/vertex_primitives_test.cpp
)
