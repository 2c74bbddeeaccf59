# Image files: loading a 4000 x 3000 16-bit PGM and saving the image as PNG. The script
# image_io_vs_imagemagick.sh runs it beside ImageMagick on the same file.
add_executable(image_io_bench ${CMAKE_CURRENT_LIST_DIR}/image_io_bench.cpp)
target_link_libraries(image_io_bench PRIVATE morvane_image benchmark::benchmark)

# Automatic thresholds and contrast-limited adaptive equalisation on a 4000 x 3000 picture
# (scikit-image's figures by hand with tests/tools/image_processing_bench_skimage.py).
add_executable(image_processing_bench ${CMAKE_CURRENT_LIST_DIR}/processing_bench.cpp)
target_link_libraries(image_processing_bench PRIVATE morvane_image benchmark::benchmark)

# Decoding a 512 x 512 x 200 CT series, lossless JPEG and uncompressed; the script
# dicom_series_vs_dcmtk.sh makes the series and times dcmdjpeg and gdcmconv beside it.
add_executable(dicom_series_bench ${CMAKE_CURRENT_LIST_DIR}/dicom_series_bench.cpp)
target_link_libraries(dicom_series_bench PRIVATE morvane_image_formats benchmark::benchmark)

# Non-local means and mutual-information alignment on a 2000 x 1500
# picture; analysis_vs_skimage.sh runs scikit-image's equivalents on the same picture.
add_executable(image_analysis_bench ${CMAKE_CURRENT_LIST_DIR}/analysis_bench.cpp)
target_link_libraries(image_analysis_bench PRIVATE morvane_image benchmark::benchmark)

# The DICOM, TIFF and PGM readers on the files readers_vs_references.sh makes, beside
# dcmtk, GDCM, pydicom, tifffile, PIL and ImageMagick on the same files.
add_executable(image_readers_bench ${CMAKE_CURRENT_LIST_DIR}/image_readers_bench.cpp)
target_link_libraries(image_readers_bench PRIVATE morvane_image_formats morvane_image
                      benchmark::benchmark)
