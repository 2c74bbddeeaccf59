list(APPEND DOCUMENT_SOURCES
  calc/measurement_primitives.cpp
  calc/polygon_measures.cpp)
