list(APPEND DOCUMENT_TEST_SOURCES
  patient/dirty_tracking_test.cpp
  patient/file_edit_test.cpp
  patient/file_test_support.cpp
  patient/lock_groups_test.cpp
  patient/outside_tools_test.cpp
  patient/patient_test.cpp
  patient/patients_file_test.cpp
  patient/rad_child_test.cpp
  patient/reader_fuzz_test.cpp
  patient/record_widgets_draw_test.cpp
  patient/record_element_test.cpp
  patient/record_link_test.cpp
  patient/test_records.cpp
  patient/tps_grids_test.cpp
  patient/xml_syntax_files_test.cpp
)
