# The documents the Send To commands write: the measurements as a workbook and as a
# word-processor document, the 2D display as presentation shapes, each package a ZIP of
# XML parts (or, for the workbook, libxlsxwriter's).
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
target_sources(morvane_print PRIVATE
  office/office_text.cpp
  office/presentation_file.cpp
  office/sheet_export.cpp
  office/word_document.cpp
  office/zip_writer.cpp)
target_link_libraries(morvane_print PUBLIC morvane_document_elements morvane_math
  PRIVATE ZLIB::ZLIB PkgConfig::XLSXWRITER)
