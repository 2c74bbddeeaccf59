list(APPEND DOCUMENT_SOURCES
  tracing/movement.cpp
  tracing/patient_placement.cpp
  tracing/radiograph.cpp
  tracing/radiograph_selection.cpp
  tracing/template_file_io.cpp
  tracing/record_widgets.cpp
  tracing/template_editing.cpp
  tracing/template_editors.cpp
  tracing/template_files.cpp
  tracing/template_paste.cpp
  tracing/tracing_draw.cpp
  tracing/tracing_markers_3d.cpp
  tracing/tracing_windows.cpp
  tracing/xray.cpp
  tracing/xray_type.cpp
  tracing/xray_xml.cpp
)
