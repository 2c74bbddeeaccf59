list(APPEND DOCUMENT_TEST_SOURCES
  construct/construct_fixtures.cpp
  construct/point_constructions_test.cpp
  construct/point_sets_test.cpp
  construct/point_lists_test.cpp
  construct/curve_constructions_test.cpp
  construct/fitted_axes_test.cpp)
