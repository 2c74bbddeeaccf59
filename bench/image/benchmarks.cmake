# Image files: loading a 4000 x 3000 16-bit PGM and saving the image as PNG. The script
# image_io_vs_imagemagick.sh runs it beside ImageMagick on the same file.
add_executable(image_io_bench ${CMAKE_CURRENT_LIST_DIR}/image_io_bench.cpp)
target_link_libraries(image_io_bench PRIVATE morvane_image benchmark::benchmark)
