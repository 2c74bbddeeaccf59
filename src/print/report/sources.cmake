# Appends the extended report's layout and data to PRINT_SOURCES.
list(APPEND PRINT_SOURCES
  report/ext_report_data.cpp
  report/ext_report_geometry.cpp
)
