# The patient commands on a patients file of 10,000 patients: opening one patient into a
# slot and saving it back (one read and one atomic rewrite of the file).
add_executable(app_patient_commands_bench ${CMAKE_CURRENT_LIST_DIR}/patient_commands_bench.cpp)
target_link_libraries(app_patient_commands_bench PRIVATE morvane_app_commands benchmark::benchmark)
