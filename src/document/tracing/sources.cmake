list(APPEND DOCUMENT_SOURCES
  tracing/patient_placement.cpp
  tracing/radiograph.cpp
  tracing/radiograph_host.cpp
  tracing/radiograph_markers_3d.cpp
  tracing/radiograph_selection.cpp
  tracing/template_file_io.cpp
  tracing/template_editing.cpp
  tracing/template_editors.cpp
  tracing/template_files.cpp
  tracing/template_paste.cpp
  tracing/tracing_draw.cpp
  tracing/xray.cpp
  tracing/xray_type.cpp
  tracing/xray_xml.cpp
  tracing/xray_shape_distances.cpp
  tracing/element_factory.cpp
)
