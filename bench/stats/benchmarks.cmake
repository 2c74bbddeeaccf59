# The morphometric batch: generalized Procrustes and PCA of 10,000 specimens of 100 3D
# landmarks (and of 2,500 and 5,000 for the growth with the count, and of 100, best of 50
# runs, for the cost of small work on all cores); stats_vs_numpy.sh runs it and times numpy
# and scipy doing the same on the same configurations.
add_executable(stats_bench ${CMAKE_CURRENT_LIST_DIR}/stats_bench.cpp)
target_link_libraries(stats_bench PRIVATE morvane_stats)
# The permutation test between groups: 2,000 specimens of 300 coordinates, 10,000
# regroupings; permutation_vs_numpy.sh times numpy doing the same.
add_executable(permutation_bench ${CMAKE_CURRENT_LIST_DIR}/permutation_bench.cpp)
target_link_libraries(permutation_bench PRIVATE morvane_stats)
# The scatter plot of 100,000 specimens: a drawn frame and a pick frame on an off-screen
# OpenGL context (xvfb-run -a), reported as frames per second.
add_executable(plot_bench ${CMAKE_CURRENT_LIST_DIR}/plot_bench.cpp)
target_link_libraries(plot_bench PRIVATE morvane_stats_widgets benchmark::benchmark)
