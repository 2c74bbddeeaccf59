# The script interpreter beside CPython on the same programs (python3 is started by the
# benchmark itself; /usr/bin/python3 must be present).
add_executable(script_interpreter_bench ${CMAKE_CURRENT_LIST_DIR}/interpreter_bench.cpp)
target_link_libraries(script_interpreter_bench PRIVATE morvane_script benchmark::benchmark)
