# Volumes: loading a 512 x 512 x 400 16-bit NIfTI (plain and gzip), bricks and histograms,
# a 3D median filter and a region growing over half the volume. volume_vs_scipy.sh makes
# the files and times nibabel and scipy.ndimage beside it; region_grow_vs_skimage.sh times
# a growth through a 256^3 sponge beside skimage's flood.
add_executable(volume_bench ${CMAKE_CURRENT_LIST_DIR}/volume_bench.cpp)
target_link_libraries(volume_bench PRIVATE morvane_volume benchmark::benchmark)

# GPU and software ray casting frame rates at 800 x 600 in each mode (run under Xvfb);
# volume_render_vs_vtk.sh makes the volumes and times VTK's volume mappers beside it.
add_executable(volume_render_bench ${CMAKE_CURRENT_LIST_DIR}/volume_render_bench.cpp)
target_link_libraries(volume_render_bench PRIVATE morvane_volume)

# A 512 x 512 panoramic slice along 60 mm through a 512 x 512 x 400 volume;
# slices_vs_scipy.sh times scipy.ndimage.map_coordinates on the same grid beside it.
add_executable(slice_bench ${CMAKE_CURRENT_LIST_DIR}/slice_bench.cpp)
target_link_libraries(slice_bench PRIVATE morvane_volume)
