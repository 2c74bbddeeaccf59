# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  resample/decimation_test.cpp
  resample/edge_collapse_test.cpp
  resample/edge_optimisation_test.cpp
  resample/edge_swap_test.cpp
  resample/faulty_input_test.cpp
  resample/isotropic_remeshing_test.cpp
  resample/local_refinement_test.cpp
  resample/selection_relaxation_test.cpp
  resample/sqrt3_subdivision_test.cpp
)
