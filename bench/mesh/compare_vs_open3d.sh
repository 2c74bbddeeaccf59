#!/usr/bin/env bash
# Times rigid ICP of a moved copy of a 500 thousand vertex torus back onto it (nearest
# points, every vertex, to convergence), the same point to plane on a torus of 1 million
# vertices and on the first, and one distance map between two 500 thousand vertex tori, ours
# (build/bench/mesh_compare_bench, every core) against Open3D's registration_icp
# (point-to-point, and point-to-plane with our vertex normals as the target's, stopping
# as ours does once the root mean squared residual changes by less than a millionth) and
# compute_point_cloud_distance (distances to the nearest point, where ours are signed
# distances to the nearest point of the surface) on the same tori in the same run, and
# prints the ratios, the steps each ICP took and how far the two corrections lie apart.
# Every time is the median of three. Run from the source root after building
# mesh_compare_bench. Needs (reference only, not installed by scripts/install-deps.sh):
# apt python3-open3d, python3-numpy.
set -euo pipefail
bench=${1:-build/bench/mesh_compare_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bench" --write-mesh="$tmp" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=json --benchmark_out="$tmp/ours.json" --benchmark_out_format=json >/dev/null

/usr/bin/python3 - "$tmp" <<'PY'
import json, statistics, sys, time
import numpy as np
import open3d as o3d

folder = sys.argv[1]
pts = np.fromfile(folder + "/torus.f32", dtype="<f4").reshape(-1, 3).astype(np.float64)
other = np.fromfile(folder + "/other.f32", dtype="<f4").reshape(-1, 3).astype(np.float64)
move = np.fromfile(folder + "/move.f64", dtype="<f8").reshape(4, 4)
lines = open(folder + "/ours.txt").read().split("\n")
icp_line = [float(x) for x in lines[0].split()]
our_steps, our_correction = int(icp_line[0]), np.array(icp_line[1:17]).reshape(4, 4)
ours = {}
for b in json.load(open(folder + "/ours.json"))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        ours[b["run_name"]] = b["real_time"] / 1000.0

target = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(pts))
source = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(pts @ move[:3, :3] + move[3, :3]))
criteria = o3d.pipelines.registration.ICPConvergenceCriteria(1e-6, 1e-6, 100)


def icp():
    return o3d.pipelines.registration.registration_icp(
        source, target, 10.0, np.eye(4), o3d.pipelines.registration.TransformationEstimationPointToPoint(), criteria)


def timed(work):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        result = work()
        times.append(time.perf_counter() - start)
    return statistics.median(times), result


icp_time, result = timed(icp)
cloud = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(other))
dist_time, d = timed(lambda: np.asarray(cloud.compute_point_cloud_distance(target)))
theirs = result.transformation.T
truth = np.linalg.inv(move)
print("rigid ICP, 500k onto 500k: ours %.3f s (%d steps), Open3D %.3f s; Open3D / ours %.2f"
      % (ours["BM_RigidIcp/iterations:1/real_time"], our_steps, icp_time,
         icp_time / ours["BM_RigidIcp/iterations:1/real_time"]))
print("  largest difference of the corrections %.2e; from the true one: ours %.2e, Open3D %.2e"
      % (np.abs(our_correction - theirs).max(), np.abs(our_correction - truth).max(), np.abs(theirs - truth).max()))
plane_pts = np.fromfile(folder + "/plane.f32", dtype="<f4").reshape(-1, 3).astype(np.float64)
plane_normals = np.fromfile(folder + "/plane_normals.f32", dtype="<f4").reshape(-1, 3).astype(np.float64)
plane_line = [float(x) for x in open(folder + "/plane.txt").read().split()]
plane_steps, plane_correction = int(plane_line[0]), np.array(plane_line[1:17]).reshape(4, 4)
plane_target = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(plane_pts))
plane_target.normals = o3d.utility.Vector3dVector(plane_normals)
plane_source = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(plane_pts @ move[:3, :3] + move[3, :3]))
plane_time, plane_result = timed(lambda: o3d.pipelines.registration.registration_icp(
    plane_source, plane_target, 10.0, np.eye(4), o3d.pipelines.registration.TransformationEstimationPointToPlane(),
    criteria))
plane_theirs = plane_result.transformation.T
ours_plane = ours["BM_PlaneIcp/iterations:1/real_time"]
print("point-to-plane ICP, 1M onto 1M: ours %.3f s (%d steps), Open3D %.3f s; Open3D / ours %.2f"
      % (ours_plane, plane_steps, plane_time, plane_time / ours_plane))
print("  largest difference of the corrections %.2e; from the true one: ours %.2e, Open3D %.2e"
      % (np.abs(plane_correction - plane_theirs).max(), np.abs(plane_correction - truth).max(),
         np.abs(plane_theirs - truth).max()))
half_normals = np.fromfile(folder + "/torus_normals.f32", dtype="<f4").reshape(-1, 3).astype(np.float64)
half_line = [float(x) for x in open(folder + "/plane_half.txt").read().split()]
half_steps, half_correction = int(half_line[0]), np.array(half_line[1:17]).reshape(4, 4)
target.normals = o3d.utility.Vector3dVector(half_normals)
half_time, half_result = timed(lambda: o3d.pipelines.registration.registration_icp(
    source, target, 10.0, np.eye(4), o3d.pipelines.registration.TransformationEstimationPointToPlane(), criteria))
half_theirs = half_result.transformation.T
ours_half = ours["BM_PlaneIcpHalf/iterations:1/real_time"]
print("point-to-plane ICP, 500k onto 500k: ours %.3f s (%d steps), Open3D %.3f s; Open3D / ours %.2f"
      % (ours_half, half_steps, half_time, half_time / ours_half))
print("  largest difference of the corrections %.2e; from the true one: ours %.2e, Open3D %.2e"
      % (np.abs(half_correction - half_theirs).max(), np.abs(half_correction - truth).max(),
         np.abs(half_theirs - truth).max()))
print("distance map, 500k vertices: ours %.3f s (to the surface, signed), Open3D %.3f s (to the nearest point);"
      " Open3D / ours %.2f" % (ours["BM_DistanceMap/iterations:1/real_time"], dist_time,
                               dist_time / ours["BM_DistanceMap/iterations:1/real_time"]))
print("  of which copying the target and building its triangle tree: %.3f s"
      % ours["BM_DistanceTargetTree/iterations:1/real_time"])
print("  mean |distance|: ours %.4f mm, Open3D %.4f (file units)" % (float(lines[1]), d.mean()))
PY
