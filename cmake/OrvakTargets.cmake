# Helpers that keep one source list per subsystem: the files of a subsystem's folders.

set(ORVAK_INCLUDE_DIRS
  ${PROJECT_SOURCE_DIR}/Source/Common
  ${PROJECT_SOURCE_DIR})

function(_orvak_collect out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.cpp
      ${PROJECT_SOURCE_DIR}/${dir}/*.c
      ${PROJECT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# orvak_add_library(name DIRS dir... [EXCLUDE regex] [DEPS target...])
# A library with no source file yet is an interface library, so that the graph can be laid out
# before every subsystem has landed.
function(orvak_add_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;DEPS" ${ARGN})
  _orvak_collect(files ${ARG_DIRS})
  if(ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.(cpp|c)$")
  if(sources)
    add_library(${name} STATIC ${files})
    target_include_directories(${name} PUBLIC ${ORVAK_INCLUDE_DIRS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE ${files})
    target_include_directories(${name} INTERFACE ${ORVAK_INCLUDE_DIRS})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# orvak_add_test(name LABEL label DIRS dir... [DEPS target...] [SHARDS n])
# Each test executable runs as a few CTest entries, each one a GoogleTest shard, so that `ctest -j`
# spreads a subsystem's tests over the cores without starting a process per test case.
set(ORVAK_TEST_SHARDS 4 CACHE STRING "GoogleTest shards per test executable")

function(orvak_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS" "DIRS;DEPS" ${ARGN})
  _orvak_collect(files ${ARG_DIRS})
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS ${ORVAK_TEST_SHARDS})
  endif()
  add_executable(${name} ${files})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/Tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orvak_test_main)
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}.${shard} PROPERTIES
      LABELS ${ARG_LABEL}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard};ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endforeach()
endfunction()
