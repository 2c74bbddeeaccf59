list(APPEND DOCUMENT_TEST_SOURCES
  elements/template_fixture.cpp
  elements/every_kind_template.cpp
  elements/template_round_trip_test.cpp)
