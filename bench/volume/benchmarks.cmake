# Volumes: loading a 512 x 512 x 400 16-bit NIfTI (plain and gzip), bricks and histograms,
# a 3D median filter and a region growing over half the volume. volume_vs_scipy.sh makes
# the files and times nibabel and scipy.ndimage beside it.
add_executable(volume_bench ${CMAKE_CURRENT_LIST_DIR}/volume_bench.cpp)
target_link_libraries(volume_bench PRIVATE morvane_volume benchmark::benchmark)
