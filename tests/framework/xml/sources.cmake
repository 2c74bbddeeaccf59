list(APPEND FRAMEWORK_PART_TEST_SOURCES
  ansi_codepage_test.cpp
  xml/qx_sax_test.cpp
  xml/qx_sax_encoding_test.cpp
  xml/qx_sax_reference_test.cpp
  xml/qx_sax_fuzz_test.cpp
  xml/qx_sax_long_token_test.cpp
  xml/xml_escape_test.cpp
)
