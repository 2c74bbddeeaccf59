list(APPEND FRAMEWORK_PART_SOURCES
  translation/log_file.cpp
  translation/resource_string.cpp
  translation/text_lines.cpp
  translation/translate_form.cpp
  translation/translation.cpp
)
