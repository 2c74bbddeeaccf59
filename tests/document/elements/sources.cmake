list(APPEND DOCUMENT_TEST_SOURCES
  elements/element_container.cpp
  elements/template_fixture.cpp
  elements/every_kind_template.cpp
  elements/element_io_test.cpp
  elements/xray_point_test.cpp
  elements/highlight_test.cpp
  elements/highlight_gl_test.cpp
  ../render/gl_test_context.cpp
  ../render/primitives/primitive_test_fixture.cpp
  elements/area_draw_test.cpp
  elements/member_elements_test.cpp
  elements/element_links_test.cpp
  elements/element_list_edits_test.cpp
  elements/template_round_trip_test.cpp)
