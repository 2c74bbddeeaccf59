list(APPEND DOCUMENT_SOURCES
  calc/value_text.cpp
  calc/measurement_primitives.cpp
  calc/polygon_measures.cpp
  calc/element_measures.cpp
  calc/kind_values.cpp
  calc/variable_calc.cpp
  calc/variable_texts.cpp)
