# Appends this folder's files to MESH_SOURCES.
list(APPEND MESH_SOURCES
  pointcloud/point_cloud.cpp
  pointcloud/point_cloud_build.cpp
  pointcloud/point_cloud_draw.cpp
  pointcloud/point_cloud_files.cpp
  pointcloud/point_cloud_ply.cpp
  pointcloud/point_cloud_xml.cpp
)
