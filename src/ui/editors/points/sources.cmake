# Appends this folder's files to EDITORS_SOURCES.
list(APPEND EDITORS_SOURCES
  points/der_point_schematic.cpp
  points/der_points_form.cpp
  points/dig_points_form.cpp
  points/dig_snakes_form.cpp
  points/point_kind_schematic.cpp
  points/point_kind_table.cpp
)
