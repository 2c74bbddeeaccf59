list(APPEND STATS_SOURCES
  pca/block_products.cpp
  pca/component_variances.cpp
  pca/shape_pca.cpp
  pca/stopping_criteria.cpp
  pca/symmetric_eigen.cpp
  pca/bending_warps.cpp
)
