# Soft bodies: the implicit step of cantilevers of about 5,000, 10,000 and 20,000
# tetrahedra (assembly of the sparse stiffness, then 100 solves).
add_executable(softbody_bench ${CMAKE_CURRENT_LIST_DIR}/softbody_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/softbody/softbody_fixtures.cpp)
target_include_directories(softbody_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(softbody_bench PRIVATE morvane_softbody benchmark::benchmark)
