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


def plane_run(label, positions, normals_file, run_file, bench_name):
    """Open3D's point-to-plane registration beside ours on one torus."""
    normals = np.fromfile(folder + "/" + normals_file, dtype="<f4").reshape(-1, 3).astype(np.float64)
    line = [float(x) for x in open(folder + "/" + run_file).read().split()]
    steps, correction = int(line[0]), np.array(line[1:17]).reshape(4, 4)
    cloud = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(positions))
    cloud.normals = o3d.utility.Vector3dVector(normals)
    moved = o3d.geometry.PointCloud(o3d.utility.Vector3dVector(positions @ move[:3, :3] + move[3, :3]))
    seconds, result = timed(lambda: o3d.pipelines.registration.registration_icp(
        moved, cloud, 10.0, np.eye(4), o3d.pipelines.registration.TransformationEstimationPointToPlane(), criteria))
    theirs_plane = result.transformation.T
    ours_seconds = ours[bench_name + "/iterations:1/real_time"]
    print("point-to-plane ICP, %s: ours %.3f s (%d steps), Open3D %.3f s; Open3D / ours %.2f"
          % (label, ours_seconds, steps, seconds, seconds / ours_seconds))
    print("  largest difference of the corrections %.2e; from the true one: ours %.2e, Open3D %.2e"
          % (np.abs(correction - theirs_plane).max(), np.abs(correction - truth).max(),
             np.abs(theirs_plane - truth).max()))


plane_run("1M onto 1M", np.fromfile(folder + "/plane.f32", dtype="<f4").reshape(-1, 3).astype(np.float64),
          "plane_normals.f32", "plane.txt", "BM_PlaneIcp")
plane_run("500k onto 500k", pts, "torus_normals.f32", "plane_half.txt", "BM_PlaneIcpHalf")
print("distance map, 500k vertices: ours %.3f s (to the surface, signed), Open3D %.3f s (to the nearest point);"
      " Open3D / ours %.2f" % (ours["BM_DistanceMap/iterations:1/real_time"], dist_time,
                               dist_time / ours["BM_DistanceMap/iterations:1/real_time"]))
print("  of which copying the target and building its triangle tree: %.3f s"
      % ours["BM_DistanceTargetTree/iterations:1/real_time"])
print("  mean |distance|: ours %.4f mm, Open3D %.4f (file units)" % (float(lines[1]), d.mean()))
PY
