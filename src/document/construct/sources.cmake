list(APPEND DOCUMENT_SOURCES
  construct/point_constructions.cpp
  construct/point_sets.cpp
  construct/point_lists.cpp
  construct/curve_points.cpp
  construct/curve_walks.cpp
  construct/curve_extremes.cpp
  construct/fitted_axes.cpp)
