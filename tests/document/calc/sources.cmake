list(APPEND DOCUMENT_TEST_SOURCES
  calc/calc_fixture.cpp
  calc/measurement_primitives_test.cpp
  calc/variable_calc_test.cpp
  calc/reference_kinds_test.cpp
  calc/variable_texts_test.cpp
  calc/element_measures_test.cpp)
