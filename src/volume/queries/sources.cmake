# Appends this folder's files to VOLUME_SOURCES.
list(APPEND VOLUME_SOURCES
  queries/cube_cases.cpp
  queries/isosurface_queries.cpp)
