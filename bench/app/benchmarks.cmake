# The smallest Qt widgets program with a main window: the yardstick of the start-up
# time of the program, measured side by side by startup_time.sh.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(minimal_qt_window ${CMAKE_CURRENT_LIST_DIR}/minimal_qt_window.cpp)
target_link_libraries(minimal_qt_window PRIVATE Qt6::Widgets)
