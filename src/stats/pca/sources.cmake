list(APPEND STATS_SOURCES
  pca/component_variances.cpp
  pca/shape_pca.cpp
  pca/stopping_criteria.cpp
  pca/bending_warps.cpp
)
