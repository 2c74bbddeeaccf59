# Dense linear algebra and Procrustes (numpy figures by hand with
# tests/tools/math_linalg_bench_numpy.py) and the sparse Cholesky, against CSparse when
# libsuitesparse-dev is installed.
add_executable(math_dense_bench ${CMAKE_CURRENT_LIST_DIR}/dense_bench.cpp)
target_link_libraries(math_dense_bench PRIVATE morvane_math benchmark::benchmark)

add_executable(math_sparse_bench ${CMAKE_CURRENT_LIST_DIR}/sparse_cholesky_bench.cpp)
target_link_libraries(math_sparse_bench PRIVATE morvane_math benchmark::benchmark)
find_library(CXSPARSE_LIBRARY cxsparse)
find_path(CXSPARSE_INCLUDE_DIR suitesparse/cs.h)
if(CXSPARSE_LIBRARY AND CXSPARSE_INCLUDE_DIR)
  target_compile_definitions(math_sparse_bench PRIVATE MORVANE_HAVE_CSPARSE)
  target_include_directories(math_sparse_bench PRIVATE ${CXSPARSE_INCLUDE_DIR})
  target_link_libraries(math_sparse_bench PRIVATE ${CXSPARSE_LIBRARY})
endif()

add_executable(math_delaunay_bench ${CMAKE_CURRENT_LIST_DIR}/delaunay_bench.cpp)
target_link_libraries(math_delaunay_bench PRIVATE morvane_math benchmark::benchmark)
