list(APPEND DOCUMENT_SOURCES
  derived/der_point.cpp
  derived/der_point_kinds.cpp
  derived/der_point_edits.cpp
  derived/der_point_files.cpp
  derived/der_point_calc.cpp
  derived/der_point_draw.cpp)
