# Patients file of 10,000 patients with 10 records each: writing it, reading a patient,
# and replacing one patient in the middle (one read and one rewrite of the file).
add_executable(document_patients_bench ${CMAKE_CURRENT_LIST_DIR}/patients_file_bench.cpp)
target_link_libraries(document_patients_bench PRIVATE morvane_document benchmark::benchmark)

# One fast sliding step of 500 semilandmarks on curves.
add_executable(document_sliding_bench ${CMAKE_CURRENT_LIST_DIR}/sliding_bench.cpp)
target_link_libraries(document_sliding_bench PRIVATE morvane_document benchmark::benchmark)
