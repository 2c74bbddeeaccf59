list(APPEND FRAMEWORK_PART_SOURCES
  text/ansi_codepage.cpp
  text/date_text.cpp
  text/date_time.cpp
  text/decimal_digits.cpp
  text/format_float.cpp
  text/format_settings.cpp
  text/locale_dates.cpp
  text/text_lines.cpp
)
