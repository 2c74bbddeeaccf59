# Appends this folder's files to EDITORS_TEST_SOURCES.
list(APPEND EDITORS_TEST_SOURCES
  points/der_points_form_test.cpp
  points/dig_points_form_test.cpp
  points/dig_snakes_form_test.cpp
)
