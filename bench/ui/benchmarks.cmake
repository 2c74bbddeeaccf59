# Building a volume from a DICOM series as the volume-open window does;
# volume_open_series.sh makes a 400-slice series (uncompressed and lossless JPEG) and times
# dcm2niix and pydicom stacking beside it.
add_executable(volume_open_bench ${CMAKE_CURRENT_LIST_DIR}/volume_open_bench.cpp)
target_link_libraries(volume_open_bench PRIVATE morvane_ui_volume_open)
