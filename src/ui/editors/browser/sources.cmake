# Appends this folder's files to EDITORS_SOURCES.
list(APPEND EDITORS_SOURCES
  browser/template_browser_form.cpp
  browser/template_browser_icons.cpp
  browser/template_browser_rows.cpp
  browser/template_paste_form.cpp
)
