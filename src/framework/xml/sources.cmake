list(APPEND FRAMEWORK_PART_SOURCES
  xml/charset.cpp
  xml/qx_sax.cpp
  xml/qx_sax_stream.cpp
  xml/text_encoding.cpp
  xml/xml_escape.cpp
  xml/xml_lists.cpp
)
