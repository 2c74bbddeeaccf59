# Dense linear algebra and Procrustes (numpy figures by hand with
# tests/tools/math_linalg_bench_numpy.py).
add_executable(math_dense_bench ${CMAKE_CURRENT_LIST_DIR}/dense_bench.cpp)
target_link_libraries(math_dense_bench PRIVATE morvane_math benchmark::benchmark)

add_executable(math_delaunay_bench ${CMAKE_CURRENT_LIST_DIR}/delaunay_bench.cpp)
target_link_libraries(math_delaunay_bench PRIVATE morvane_math benchmark::benchmark)
