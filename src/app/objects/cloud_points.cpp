/*
 * Chooses the append that fits the source's type, passes it the source's vertices and matrix, and
 * then has a short append reported; the source stays unchanged.
 */
#include "app/objects/cloud_points.h"

#include "app/objects/cloud_commands.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"

bool CloudGetPoints(TPointCloud& aCloud, const TRadChild& source)
{
  // Identity is compared by address, so a different cloud with equal points is accepted.
  if (&source == &aCloud) return false;
  if (const auto* cloud = dynamic_cast<const TPointCloud*>(&source))
    aCloud.GetPointsFromCloudVertices(cloud->vertices, cloud->theMatrix);
  else if (const auto* mesh = dynamic_cast<const TMeshSurface*>(&source))
    aCloud.GetPointsFromMeshVertices(mesh->vertices, mesh->theMatrix);
  else
    return false;
  ReportCloudBuild(aCloud);
  return true;
}
