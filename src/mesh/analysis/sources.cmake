# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  analysis/box_count_run.cpp
  analysis/crest_walks.cpp
  analysis/mesh_similarity.cpp
  analysis/plane_walk.cpp
  analysis/ridge_walk.cpp
  analysis/spin_images.cpp
  analysis/vertex_curvature.cpp
)
