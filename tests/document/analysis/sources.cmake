list(APPEND DOCUMENT_TEST_SOURCES
  analysis/analysis_samples.cpp
  analysis/analysis_elements_test.cpp
  analysis/analysis_files_test.cpp
  analysis/registration_test.cpp
  analysis/relation_edits_test.cpp
  analysis/analysis_draw_test.cpp)
