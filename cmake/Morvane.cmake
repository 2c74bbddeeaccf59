# Helpers shared by every folder's CMakeLists.

set(MORVANE_TEST_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data)
set(MORVANE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# morvane_add_library(<name> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
# Creates the static library morvane_<name> with src/ as its include root.
function(morvane_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(morvane_${name} STATIC ${ARG_SOURCES})
  target_include_directories(morvane_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(morvane_${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  target_precompile_headers(morvane_${name} PRIVATE ${MORVANE_CMAKE_DIR}/pch/library_pch.h)
endfunction()

# morvane_add_test(<name> SOURCES ... LINKS ... [ENVIRONMENT VAR=value ...])
# Creates the GoogleTest executable <name>_tests and registers its cases with ctest.
# Tests find their fixtures through the MORVANE_TEST_DATA definition.
function(morvane_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
  add_executable(${name}_tests ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/headless_display.cpp)
  target_link_libraries(${name}_tests PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name}_tests PRIVATE MORVANE_TEST_DATA="${MORVANE_TEST_DATA_DIR}")
  target_precompile_headers(${name}_tests PRIVATE ${MORVANE_CMAKE_DIR}/pch/test_pch.h)
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}" TIMEOUT 600)
endfunction()

# morvane_include_parts(<var> <part>...)
# Folders shared by several owners keep one sources.cmake per sub-folder that appends
# its files (relative to the folder) to <var>. A named part without its sources.cmake is
# an error, so that a moved folder cannot silently drop its sources or tests.
macro(morvane_include_parts var)
  set(${var})
  foreach(part ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/sources.cmake)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${part} has no sources.cmake")
    endif()
    include(${CMAKE_CURRENT_SOURCE_DIR}/${part}/sources.cmake)
  endforeach()
endmacro()

# morvane_check_layering(<target> DIR <folder> PREFIX <include prefix> ALLOWED <sub-folder>...)
# Fails the build of <target> when a file under DIR includes "PREFIX/<sub-folder>/..." of
# a sub-folder not in ALLOWED: the target links only those, so it may see only those.
function(morvane_check_layering target)
  cmake_parse_arguments(ARG "" "DIR;PREFIX" "ALLOWED" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARG_DIR}/*.h ${ARG_DIR}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_layering.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DDIR=${ARG_DIR} -DPREFIX=${ARG_PREFIX} "-DALLOWED=${ARG_ALLOWED}"
            -DSTAMP=${stamp} -P ${MORVANE_CMAKE_DIR}/check_layering.cmake
    DEPENDS ${files} ${MORVANE_CMAKE_DIR}/check_layering.cmake
    COMMENT "Checking the includes of ${target}" VERBATIM)
  add_custom_target(${target}_layering DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layering)
endfunction()
