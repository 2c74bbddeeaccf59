# 3D export: a 1-million-triangle scene to 3D PDF, and a 300-frame 1280 x 1024 movie
# (export_bench.sh compares the movie with ffmpeg's Motion-JPEG encoder on the same frames).
add_executable(export_bench ${CMAKE_CURRENT_LIST_DIR}/export_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/export/export_fixtures.cpp)
target_include_directories(export_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(export_bench PRIVATE morvane_export benchmark::benchmark)
