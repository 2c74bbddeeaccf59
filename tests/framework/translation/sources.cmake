list(APPEND FRAMEWORK_PART_TEST_SOURCES
  translation/log_file_test.cpp
  translation/translate_form_test.cpp
  translation/translation_test.cpp
)
