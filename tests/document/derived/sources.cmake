list(APPEND DOCUMENT_TEST_SOURCES
  derived/der_point_test.cpp
  derived/der_point_edits_test.cpp
  derived/der_point_calc_test.cpp
  derived/der_point_files_test.cpp
  derived/der_point_outline_test.cpp
  derived/der_point_draw_test.cpp
  derived/der_point_draw_gl_test.cpp)
