# Streaming XML reader on a generated patients file, against libxml2's stream reader.
add_executable(framework_xml_bench ${CMAKE_CURRENT_LIST_DIR}/xml_bench.cpp)
target_link_libraries(framework_xml_bench PRIVATE morvane_framework benchmark::benchmark)
