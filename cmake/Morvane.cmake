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
  set_property(GLOBAL APPEND PROPERTY MORVANE_PCH_LIBRARIES morvane_${name})
endfunction()

# morvane_add_test(<name> SOURCES ... LINKS ... [ENVIRONMENT VAR=value ...] [SERIAL])
# Creates the GoogleTest executable <name>_tests and registers its cases with ctest.
# SERIAL runs every case alone: tests that drive the display's one pointer (real drags)
# must not share it with tests running beside them.
# Cases named "...WithinASecond..." time the program (Stop within a second) and run alone,
# so that other tests holding every core cannot push them past their limit.
# Tests find their fixtures through the MORVANE_TEST_DATA definition.
function(morvane_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
  add_executable(${name}_tests ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/headless_display.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/private_config_home.cpp)
  target_link_libraries(${name}_tests PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name}_tests PRIVATE MORVANE_TEST_DATA="${MORVANE_TEST_DATA_DIR}")
  set_property(GLOBAL APPEND PROPERTY MORVANE_PCH_TESTS ${name}_tests)
  # An empty value would shift every property after it onto the wrong name.
  set(properties TIMEOUT 600)
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(ARG_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "-*WithinASecond*"
    PROPERTIES ${properties})
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "*WithinASecond*"
    PROPERTIES ${properties} RUN_SERIAL TRUE)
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

# morvane_check_layering(<target> DIR <folder> PREFIX <include prefix> ALLOWED <layer>...
#                        [UNITS <unit>...] [EXCLUDE <folder>...] [CHECK <name>])
# Fails the build of <target> when a file under DIR (not under EXCLUDE) includes
# "PREFIX/<path>" of a layer not in ALLOWED: the target links only those, so it may see
# only those. The layer is the first folder of <path>, or with UNITS the deepest unit
# holding it (see check_layering.cmake). CHECK names the check when a target has several.
function(morvane_check_layering target)
  cmake_parse_arguments(ARG "" "DIR;PREFIX;CHECK" "ALLOWED;UNITS;EXCLUDE" ${ARGN})
  if(NOT ARG_CHECK)
    set(ARG_CHECK ${target}_layering)
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ARG_DIR}/*.h ${ARG_DIR}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${ARG_CHECK}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DDIR=${ARG_DIR} "-DEXCLUDE=${ARG_EXCLUDE}" "-DPREFIX=${ARG_PREFIX}"
            "-DUNITS=${ARG_UNITS}" "-DALLOWED=${ARG_ALLOWED}" -DSTAMP=${stamp}
            -P ${MORVANE_CMAKE_DIR}/check_layering.cmake
    DEPENDS ${files} ${MORVANE_CMAKE_DIR}/check_layering.cmake
    COMMENT "Checking the includes of ${ARG_CHECK}" VERBATIM)
  add_custom_target(${ARG_CHECK} DEPENDS ${stamp})
  add_dependencies(${target} ${ARG_CHECK})
endfunction()

# morvane_check_part_order(<target> PARTS <part>...)
# The parts (sub-folders) of one library in layering order: each may include only itself
# and the parts before it, so two parts never include each other. Files at the library's
# own folder are below every part.
function(morvane_check_part_order target)
  cmake_parse_arguments(ARG "" "" "PARTS" ${ARGN})
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  set(allowed)
  foreach(part IN LISTS ARG_PARTS)
    list(APPEND allowed ${part})
    morvane_check_layering(${target} DIR ${CMAKE_CURRENT_SOURCE_DIR}/${part} PREFIX ${folder}
      ALLOWED ${allowed} CHECK ${target}_${part}_part_order)
  endforeach()
endfunction()

# morvane_folder_targets(<var> <directory>)
# The libraries and programs defined in <directory> and the directories below it.
function(morvane_folder_targets var directory)
  get_directory_property(defined DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
  set(found)
  foreach(target IN LISTS defined)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "UTILITY")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    morvane_folder_targets(below ${subdirectory})
    list(APPEND found ${below})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# morvane_link_closure(<var> <target>)
# <target> and every morvane_ target it links, directly or through others.
function(morvane_link_closure var target)
  set(reached ${target})
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "^morvane_" AND TARGET ${link} AND NOT link IN_LIST reached)
        list(APPEND reached ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${var} ${reached} PARENT_SCOPE)
endfunction()

# morvane_check_folder_layering(<folder> ALLOWED <top folder>...)
# Fails the build of each target under src/<folder> whose files include a top folder
# not in ALLOWED (the folder itself and those before it), or a sub-folder of <folder> that
# holds a target it does not link. Each sub-folder with targets of its own is checked
# apart from the folder above it; a folder whose targets all sit in one directory
# (document) checks its parts itself.
function(morvane_check_folder_layering folder)
  cmake_parse_arguments(ARG "" "" "ALLOWED" ${ARGN})
  set(root ${CMAKE_SOURCE_DIR}/src/${folder})
  morvane_folder_targets(targets ${root})
  set(units)
  foreach(target IN LISTS targets)
    get_target_property(directory ${target} SOURCE_DIR)
    cmake_path(RELATIVE_PATH directory BASE_DIRECTORY ${root} OUTPUT_VARIABLE unit)
    if(unit STREQUAL "")
      set(unit .)
    endif()
    set(unit_of_${target} ${unit})
    list(APPEND units ${unit})
    list(APPEND targets_of_${unit} ${target})
  endforeach()
  list(REMOVE_DUPLICATES units)
  list(LENGTH units count)
  foreach(unit IN LISTS units)
    set(linked ${unit})
    foreach(target IN LISTS targets_of_${unit})
      morvane_link_closure(closure ${target})
      foreach(link IN LISTS closure)
        if(DEFINED unit_of_${link})
          list(APPEND linked ${unit_of_${link}})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES linked)
    set(nested)
    foreach(other IN LISTS units)
      if(NOT other STREQUAL unit AND (unit STREQUAL "." OR other MATCHES "^${unit}/"))
        list(APPEND nested ${root}/${other})
      endif()
    endforeach()
    set(directory ${root})
    if(NOT unit STREQUAL ".")
      string(APPEND directory /${unit})
    endif()
    string(REPLACE "/" "_" name "morvane_${folder}/${unit}")
    string(REGEX REPLACE "_\\.$" "" name "${name}")
    list(POP_FRONT targets_of_${unit} first)
    morvane_check_layering(${first} DIR ${directory} EXCLUDE ${nested} PREFIX ""
      UNITS ${MORVANE_FOLDERS} ALLOWED ${ARG_ALLOWED} CHECK ${name}_folders_layering)
    set(checks ${name}_folders_layering)
    if(count GREATER 1)
      morvane_check_layering(${first} DIR ${directory} EXCLUDE ${nested} PREFIX ${folder}
        UNITS ${units} ALLOWED ${linked} CHECK ${name}_parts_layering)
      list(APPEND checks ${name}_parts_layering)
    endif()
    foreach(target IN LISTS targets_of_${unit})
      add_dependencies(${target} ${checks})
    endforeach()
  endforeach()
endfunction()

# morvane_links_qt(<var> <target>)
# Whether Qt's include folders reach the compile of <target>: through its own links, or
# through the public links of the libraries it links (a private link carries none). Qt's
# include root then lies on its path, and every Qt header the precompiled headers name
# resolves.
function(morvane_links_qt var target)
  get_target_property(links ${target} LINK_LIBRARIES)
  set(reached ${target})
  set(found FALSE)
  list(LENGTH links pending)
  while(pending GREATER 0 AND NOT found)
    list(POP_FRONT links link)
    if(link MATCHES "^Qt6?::")
      set(found TRUE)
    elseif(TARGET ${link} AND NOT link IN_LIST reached)
      list(APPEND reached ${link})
      get_target_property(interface ${link} INTERFACE_LINK_LIBRARIES)
      if(interface)
        foreach(public IN LISTS interface)
          if(NOT public MATCHES "^\\$<LINK_ONLY:")
            list(APPEND links ${public})
          endif()
        endforeach()
      endif()
    endif()
    list(LENGTH links pending)
  endwhile()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# morvane_share_pch_of_kind(<kind> <header> <targets> [LINKS ...])
# Builds <header> in two holders of the kind (library: a static library; test: a program),
# one linking Qt and one not, and lets each target reuse the one that matches it.
function(morvane_share_pch_of_kind kind header targets)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  set(holder_dir ${CMAKE_BINARY_DIR}/pch_holders)
  foreach(variant plain qt)
    set(holder morvane_pch_${kind}_${variant})
    if(kind STREQUAL "test")
      file(WRITE ${holder_dir}/${holder}.cpp "int main() { return 0; }\n")
      add_executable(${holder} ${holder_dir}/${holder}.cpp)
    else()
      file(WRITE ${holder_dir}/${holder}.cpp "// Builds the shared precompiled header.\n")
      add_library(${holder} STATIC ${holder_dir}/${holder}.cpp)
    endif()
    target_link_libraries(${holder} PRIVATE ${ARG_LINKS})
    if(variant STREQUAL "qt")
      target_link_libraries(${holder} PRIVATE Qt6::Core)
    endif()
    target_precompile_headers(${holder} PRIVATE ${header})
  endforeach()
  foreach(target IN LISTS targets)
    morvane_links_qt(qt ${target})
    if(qt)
      target_precompile_headers(${target} REUSE_FROM morvane_pch_${kind}_qt)
    else()
      target_precompile_headers(${target} REUSE_FROM morvane_pch_${kind}_plain)
    endif()
  endforeach()
endfunction()

# morvane_share_precompiled_headers()
# Call once, after every target is defined. The libraries, and apart from them the test
# programs, share one precompiled header for those that link Qt and one for those that
# do not, instead of one each: a clean build then compiles four instead of about a
# hundred, each some 230 MB. Each variant is built by a small holder target with the same
# flags as the targets that reuse it. Clang refuses a header built with other macro
# definitions, so under clang (the fuzzing build) each target keeps its own.
function(morvane_share_precompiled_headers)
  get_property(libraries GLOBAL PROPERTY MORVANE_PCH_LIBRARIES)
  get_property(tests GLOBAL PROPERTY MORVANE_PCH_TESTS)
  set(library_header ${MORVANE_CMAKE_DIR}/pch/library_pch.h)
  set(test_header ${MORVANE_CMAKE_DIR}/pch/test_pch.h)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    foreach(target IN LISTS libraries)
      target_precompile_headers(${target} PRIVATE ${library_header})
    endforeach()
    foreach(target IN LISTS tests)
      target_precompile_headers(${target} PRIVATE ${test_header})
    endforeach()
    return()
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Core)
  morvane_share_pch_of_kind(library ${library_header} "${libraries}")
  if(tests)
    morvane_share_pch_of_kind(test ${test_header} "${tests}" LINKS GTest::gtest GTest::gmock)
  endif()
endfunction()
