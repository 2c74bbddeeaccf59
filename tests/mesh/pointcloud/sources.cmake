# Appends this folder's files to MESH_TEST_SOURCES.
list(APPEND MESH_TEST_SOURCES
  pointcloud/point_cloud_build_test.cpp
  pointcloud/point_cloud_draw_test.cpp
  pointcloud/point_cloud_files_test.cpp
  pointcloud/point_cloud_patient_test.cpp
  pointcloud/point_cloud_record_test.cpp
  pointcloud/point_cloud_references_test.cpp
  # Off-screen OpenGL drawing shared with the render tests.
  ../render/gl_test_context.cpp
  ../render/primitives/primitive_test_fixture.cpp
)
