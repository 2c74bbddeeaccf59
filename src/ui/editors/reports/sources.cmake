# Appends this folder's files to EDITORS_SOURCES.
list(APPEND EDITORS_SOURCES
  reports/detailed_form.cpp
  reports/rtf_writer.cpp
  reports/text_analysis_windows.cpp
  reports/text_report.cpp
)
