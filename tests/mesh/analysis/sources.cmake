# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  analysis/box_count_run_test.cpp
  analysis/crest_walks_test.cpp
  analysis/mesh_similarity_test.cpp
  analysis/plane_walk_test.cpp
  analysis/ridge_walk_test.cpp
  analysis/spin_images_test.cpp
  analysis/vertex_curvature_test.cpp
)
