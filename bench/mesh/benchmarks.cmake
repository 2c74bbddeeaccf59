# Welding and consolidating a UV-sphere triangle soup of 0.5, 1 and 2 million triangles
# with normals, area and volume; mesh_vs_open3d.sh times Open3D on the same triangles.
add_executable(mesh_bench ${CMAKE_CURRENT_LIST_DIR}/mesh_bench.cpp)
target_link_libraries(mesh_bench PRIVATE morvane_mesh benchmark::benchmark)

# Point kd-tree nearest neighbours and triangle kd-tree closest points at growing sizes;
# spatial_vs_scipy_open3d.py times cKDTree and RaycastingScene on the same workloads.
add_executable(mesh_spatial_bench ${CMAKE_CURRENT_LIST_DIR}/spatial_bench.cpp)
target_link_libraries(mesh_spatial_bench PRIVATE morvane_mesh benchmark::benchmark)

# Reading and writing binary PLY and STL of 2 million triangles and OBJ of 1 million;
# mesh_files_vs_others.sh times Open3D and assimp on the same files.
add_executable(mesh_files_bench ${CMAKE_CURRENT_LIST_DIR}/mesh_files_bench.cpp)
target_link_libraries(mesh_files_bench PRIVATE morvane_mesh benchmark::benchmark)

# Orbiting a shaded mesh of 250 thousand and 2 million triangles off screen at 1280 x 1024
# (frames per second), and the first frame of a new mesh (draw arrays and upload);
# mesh_draw_vs_vtk.py times VTK orbiting the same torus.
add_executable(mesh_draw_bench ${CMAKE_CURRENT_LIST_DIR}/mesh_draw_bench.cpp)
target_link_libraries(mesh_draw_bench PRIVATE morvane_mesh benchmark::benchmark)

# Isosurfaces of a synthetic 512 x 512 x 400 volume (and two smaller ones, for growth)
# with each builder; isosurface_vs_vtk.sh times VTK's flying edges and marching cubes on
# the same voxels in the same run.
add_executable(mesh_isosurface_bench ${CMAKE_CURRENT_LIST_DIR}/isosurface_bench.cpp)
target_link_libraries(mesh_isosurface_bench PRIVATE morvane_mesh benchmark::benchmark)

# Isolines at 20 levels and the ambient-occlusion bake on a 500 thousand vertex torus;
# appearance_vs_vtk.py times VTK's contour filter on the same torus and attribute.
add_executable(mesh_appearance_bench ${CMAKE_CURRENT_LIST_DIR}/appearance_bench.cpp)
target_link_libraries(mesh_appearance_bench PRIVATE morvane_mesh benchmark::benchmark)

# One boundary first flattening of a spherical cap of 100 thousand, 300 thousand and 1
# million triangles, for the growth of its time with the size.
add_executable(mesh_flattening_bench ${CMAKE_CURRENT_LIST_DIR}/flattening_bench.cpp)
target_link_libraries(mesh_flattening_bench PRIVATE morvane_mesh benchmark::benchmark)

# Ten uniform smoothing passes of a noisy torus of 1 million triangles (and 250 thousand);
# smoothing_vs_vtk_open3d.sh times VTK's vtkSmoothPolyDataFilter and Open3D's Laplacian and
# Taubin filters on the same torus in the same run.
add_executable(mesh_smoothing_bench ${CMAKE_CURRENT_LIST_DIR}/smoothing_bench.cpp)
target_link_libraries(mesh_smoothing_bench PRIVATE morvane_mesh benchmark::benchmark)

# Cropping a torus of 2 million triangles (and 500 thousand) to a box straight and with
# caps, and 100 parallel sections of it; cutting_vs_vtk.py times vtkClipPolyData (with
# vtkCutter, vtkStripper and vtkContourTriangulator for the caps) and vtkCutter with
# vtkStripper on the same torus in the same run.
# The capped crop of VTK's sphere at five resolutions, for the growth with the mesh.
add_executable(mesh_cutting_bench ${CMAKE_CURRENT_LIST_DIR}/cutting_bench.cpp)
target_link_libraries(mesh_cutting_bench PRIVATE morvane_mesh benchmark::benchmark)
target_include_directories(mesh_cutting_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)

# Decimation of a torus of 0.5, 1 and 2 million triangles to a tenth and one isotropic
# remeshing iteration; resample_vs_vtk_open3d.sh times VTK's vtkQuadricDecimation and
# Open3D's simplify_quadric_decimation on the same tori in the same run.
add_executable(mesh_resample_bench ${CMAKE_CURRENT_LIST_DIR}/resample_bench.cpp)
target_link_libraries(mesh_resample_bench PRIVATE morvane_mesh benchmark::benchmark)

# Detecting and filling every hole of a 1-million-triangle rippled sphere with 125, 250 and 500
# slits of 10 to 2002 boundary edges; holes_vs_vtk.sh times vtkFillHolesFilter on the
# same holes in the same run and checks both fills with vtkFeatureEdges.
add_executable(mesh_holes_bench ${CMAKE_CURRENT_LIST_DIR}/holes_bench.cpp)
target_link_libraries(mesh_holes_bench PRIVATE morvane_mesh benchmark::benchmark)

# The cut along the crossing of two crossing tori of 500 thousand triangles each, and the
# projection of a torus of 500 thousand triangles onto another; solid_vs_vtk.py times
# vtkIntersectionPolyDataFilter on the same crossing tori in the same run.
add_executable(mesh_solid_bench ${CMAKE_CURRENT_LIST_DIR}/solid_bench.cpp)
target_link_libraries(mesh_solid_bench PRIVATE morvane_mesh benchmark::benchmark)
# Rigid ICP of a moved copy of a 500 thousand vertex torus back onto it to convergence, the
# same point to plane on a torus of 1 million vertices, and one signed distance map between
# two 500 thousand vertex tori; compare_vs_open3d.sh times Open3D's registration_icp (point
# to point and point to plane) and compute_point_cloud_distance on the same tori in the
# same run.
add_executable(mesh_compare_bench ${CMAKE_CURRENT_LIST_DIR}/compare_bench.cpp)
target_link_libraries(mesh_compare_bench PRIVATE morvane_mesh benchmark::benchmark)
# Union and difference of two offset closed spheres of 500 thousand triangles each (and 125
# thousand); boolean_vs_vtk.py times vtkBooleanOperationPolyDataFilter on the same spheres
# in the same run.
add_executable(mesh_boolean_bench ${CMAKE_CURRENT_LIST_DIR}/boolean_bench.cpp)
target_link_libraries(mesh_boolean_bench PRIVATE morvane_mesh benchmark::benchmark)
# The signed distance field of a 1-million-triangle rippled sphere on a 256^3 grid and its inset
# wall (hollowing); sdf_hollow_vs_open3d.sh times Open3D's compute_signed_distance at the same
# voxel centres in the same run.
add_executable(mesh_sdf_hollow_bench ${CMAKE_CURRENT_LIST_DIR}/sdf_hollow_bench.cpp)
target_link_libraries(mesh_sdf_hollow_bench PRIVATE morvane_mesh benchmark::benchmark)
# Mean and Gaussian curvature of a torus of 1 million vertices (and 250 thousand);
# curvature_vs_vtk.py times vtkCurvatures on the same torus in the same run.
add_executable(mesh_analysis_bench ${CMAKE_CURRENT_LIST_DIR}/analysis_bench.cpp)
target_link_libraries(mesh_analysis_bench PRIVATE morvane_mesh benchmark::benchmark)
