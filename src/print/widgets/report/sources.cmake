# Appends the extended report's drawing, window and options dialog to PRINT_WIDGETS_SOURCES.
list(APPEND PRINT_WIDGETS_SOURCES
  report/ext_report_drawer.cpp
  report/ext_report_graph_sections.cpp
  report/ext_report_header_section.cpp
  report/ext_report_table_sections.cpp
  report/gr_detail_options_form.cpp
  report/graph_detail_form.cpp
)
