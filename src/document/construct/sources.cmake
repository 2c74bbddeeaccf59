list(APPEND DOCUMENT_SOURCES
  construct/point_constructions.cpp
  construct/point_sets.cpp)
