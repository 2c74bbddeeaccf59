# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  resample/boolean_remeshing.cpp
  resample/decimation.cpp
  resample/edge_collapse.cpp
  resample/edge_collapse_marked.cpp
  resample/edge_optimisation.cpp
  resample/edge_split.cpp
  resample/edge_swap.cpp
  resample/isotropic_remeshing.cpp
  resample/local_refinement.cpp
  resample/selection_relaxation.cpp
  resample/sqrt3_subdivision.cpp
)
