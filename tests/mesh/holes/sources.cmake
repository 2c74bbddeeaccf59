# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  holes/hole_bridge_test.cpp
  holes/hole_editing_test.cpp
  holes/hole_fill_test.cpp
  holes/hole_fill_listed_test.cpp
  holes/hole_list_test.cpp
  holes/hole_zip_test.cpp
  holes/min_area_split_test.cpp
  holes/stitch_front_test.cpp
  holes/hole_fixtures.cpp
)
