# The patient commands on a patients file of 10,000 patients: opening one patient into a
# slot and saving it back (one read and one atomic rewrite of the file).
add_executable(app_patient_commands_bench ${CMAKE_CURRENT_LIST_DIR}/patient_commands_bench.cpp)
target_link_libraries(app_patient_commands_bench PRIVATE morvane_app_commands benchmark::benchmark)

# The smallest Qt widgets program with a main window: the yardstick of the start-up
# time of the program, measured side by side by startup_time.sh.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(minimal_qt_window ${CMAKE_CURRENT_LIST_DIR}/minimal_qt_window.cpp)
target_link_libraries(minimal_qt_window PRIVATE Qt6::Widgets)

# Data exchange at 1,000 and 10,000 datasets: lines of delimited text imported into a new
# patients file, and every patient of such a file exported to delimited text.
add_executable(app_exchange_bench ${CMAKE_CURRENT_LIST_DIR}/exchange_bench.cpp)
target_link_libraries(app_exchange_bench PRIVATE morvane_app_commands benchmark::benchmark)

# The 2D display repainted during a drag: a 4000 x 3000 radiograph under a 200-point
# tracing that moves each frame (run under xvfb-run -a; frames per second in the report).
add_executable(app_display2d_bench ${CMAKE_CURRENT_LIST_DIR}/display2d_bench.cpp)
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(app_display2d_bench PRIVATE morvane_app_display2d Qt6::Test benchmark::benchmark)
target_include_directories(app_display2d_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)

# The 3D view at 1280 x 1024 with torus meshes of 250,000 and 2,000,000 triangles:
# orbiting (frames per second), picking and a 4000 x 3000 off-screen picture. Run by
# display3d_bench.sh under xvfb-run beside VTK's rendering of the same mesh.
add_executable(app_display3d_bench ${CMAKE_CURRENT_LIST_DIR}/display3d_bench.cpp)
target_link_libraries(app_display3d_bench PRIVATE morvane_app_display3d Qt6::Test benchmark::benchmark)
target_include_directories(app_display3d_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)

# A drag in the real program's 3D view measured from outside on an X display (XTest input,
# frames read from the screen), beside VTK's viewer: display3d_drag_vs_vtk.py. Built where
# the XTest headers are (libxtst-dev, needed by this benchmark only).
find_package(X11)
if(X11_Xtst_FOUND)
  add_executable(app_display3d_drag ${CMAKE_CURRENT_LIST_DIR}/display3d_drag.cpp)
  find_package(Threads REQUIRED)
  target_link_libraries(app_display3d_drag PRIVATE X11::X11 X11::Xtst Threads::Threads)
endif()
