# Helpers that keep one source list per subsystem: the files of a subsystem's folders.

# Build time. Each target compiles its sources in batches (a unity build: one translation unit per batch),
# and the test executables share one precompiled GoogleTest header. A batch shares one scope, so two files
# of a target must not define the same name in their anonymous namespaces or at file scope: fold such a
# helper into the target's shared support file. ORVAK_UNITY=OFF compiles file by file, which also shows a
# file that does not include what it uses.
option(ORVAK_UNITY "Compile each target's sources in batches (unity build)" ON)
set(ORVAK_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a unity build")
set(CMAKE_UNITY_BUILD ${ORVAK_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ORVAK_UNITY_BATCH_SIZE})
# A test file holds little code of its own for much that it includes (the harness, the code under test), so
# a test executable's batches are larger: its compile time goes mostly to reading headers once per batch.
set(ORVAK_TEST_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per batch of a test executable's unity build")
if(ORVAK_UNITY)
  # In a batch every source counts as an included file, and GCC then warns about each class that uses a
  # type of its file's anonymous namespace, which only matters in a header shared by several files.
  add_compile_options($<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endif()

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

# orvak_add_library(name [PART_OF shared] DIRS dir... [EXCLUDE regex] [DEPS target...])
# A library with no source file yet is an interface library, so that the graph can be laid out
# before every subsystem has landed.
#
# PART_OF builds the sources into the named shared library instead, which every part shares: what the
# parts keep for the whole process (registries, run loops, the clock) then exists once, however many
# modules of the process link them. `name` stays the target to link: an interface library that brings
# the shared library and the part's own dependencies. Each part still compiles apart (its own unity
# batches and compile options), as an object library `name`_objects.
function(orvak_add_library name)
  cmake_parse_arguments(ARG "" "PART_OF;EXCLUDE" "DIRS;DEPS" ${ARGN})
  _orvak_collect(files ${ARG_DIRS})
  if(ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.(cpp|c)$")
  if(sources AND ARG_PART_OF)
    _orvak_add_shared_part(${name} ${ARG_PART_OF} "${files}" "${ARG_DEPS}")
  elseif(sources)
    add_library(${name} STATIC ${files})
    target_include_directories(${name} PUBLIC ${ORVAK_INCLUDE_DIRS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE ${files})
    target_include_directories(${name} INTERFACE ${ORVAK_INCLUDE_DIRS})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# orvak_add_platform_module(name DIRS dir... [DEPS target...])
# A module of the platform library, liborvak_platform_<name>.so beside it, which the platform loads
# on first use (Platform/Runtime/PlatformModule.h): what only some runs need, with the libraries under
# it. It links the platform for everything else. Every target that links the platform has its modules
# built; tests that reach into a module link it (orvak_platform_<name>).
function(orvak_add_platform_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  _orvak_collect(files ${ARG_DIRS})
  set(target orvak_platform_${name})
  add_library(${target} SHARED ${files})
  # Compiled file by file: a module's toolkit macros stay out of any other file.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${target} PUBLIC ${ORVAK_INCLUDE_DIRS})
  target_link_libraries(${target} PRIVATE orvak_platform ${ARG_DEPS})
  target_link_options(${target} PRIVATE ${ORVAK_NO_UNDEFINED})
  # It looks for its libraries from where it lies ($ORIGIN), as the platform library does: a copied
  # bundle never searches the build folder.
  set_target_properties(${target} PROPERTIES BUILD_RPATH_USE_ORIGIN ON)
  # Built for whoever links the platform (through its lowest part, an interface library whose
  # dependencies pass on to the targets linking it).
  if(NOT TARGET orvak_platform_modules)
    add_custom_target(orvak_platform_modules)
    add_dependencies(orvak_platform_runtime orvak_platform_modules)
  endif()
  add_dependencies(orvak_platform_modules ${target})
endfunction()

function(_orvak_add_shared_part name shared files deps)
  if(NOT TARGET ${shared})
    add_library(${shared} SHARED)
    target_include_directories(${shared} PUBLIC ${ORVAK_INCLUDE_DIRS})
    # It stands on nothing of ours above it: every name it uses must resolve when it is linked (as far
    # as the build can ask it: ORVAK_NO_UNDEFINED).
    target_link_options(${shared} PRIVATE ${ORVAK_NO_UNDEFINED})
  endif()
  # A part compiles against the parts it stands on through their objects' usage requirements: linking
  # their interface names would make the shared library link itself.
  set(object_deps)
  foreach(dep IN LISTS deps)
    if(TARGET ${dep})
      get_target_property(dep_shared ${dep} ORVAK_PART_OF)
      if(dep_shared STREQUAL shared)
        list(APPEND object_deps ${dep}_objects)
        continue()
      endif()
    endif()
    list(APPEND object_deps ${dep})
  endforeach()
  add_library(${name}_objects OBJECT ${files})
  target_include_directories(${name}_objects PUBLIC ${ORVAK_INCLUDE_DIRS})
  target_link_libraries(${name}_objects PUBLIC ${object_deps})
  # Only the objects of a directly linked object library enter a link, so each part is linked once.
  target_link_libraries(${shared} PRIVATE ${name}_objects)
  add_library(${name} INTERFACE)
  set_target_properties(${name} PROPERTIES ORVAK_PART_OF ${shared})
  target_link_libraries(${name} INTERFACE ${shared} ${deps})
endfunction()

# orvak_add_test(name LABEL label DIRS dir... [EXCLUDE regex] [DEPS target...] [SHARDS n]
#                [THREAD_SANITIZER_FILTER filter] [THREAD_SANITIZER_SHARDS n])
# Each test executable runs as a few CTest entries, each one a GoogleTest shard, so that `ctest -j`
# spreads a subsystem's tests over the cores without starting a process per test case. A costly
# executable takes more shards: each entry should last seconds, not minutes, so that it stays far
# inside its timeout on a machine busy with other work.
set(ORVAK_TEST_SHARDS 4 CACHE STRING "GoogleTest shards per test executable")

# The precompiled GoogleTest header of the test executables, built once with orvak_test_main. A
# precompiled header serves only compilations with the same code model, so the test main and every test
# executable compile as the compiler's default (position-independent executables), not as -fPIC objects.
# Under the sanitizers the tests' own code is not optimised (the libraries they test still are): that
# halves the sanitizer build and costs the test run a few seconds.
function(orvak_use_test_pch target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  if(ORVAK_SANITIZE OR ORVAK_TSAN)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(target STREQUAL "orvak_test_main")
    target_precompile_headers(${target} PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
  else()
    target_precompile_headers(${target} REUSE_FROM orvak_test_main)
  endif()
endfunction()

# THREAD_SANITIZER_FILTER: a GoogleTest filter for the entries of a ThreadSanitizer build (ORVAK_TSAN), for
# an executable of which only some cases run threads in ways its other cases do not; with it, the shards
# of that build (THREAD_SANITIZER_SHARDS, SHARDS by default) share out what the filter leaves.
function(orvak_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS;EXCLUDE;THREAD_SANITIZER_FILTER;THREAD_SANITIZER_SHARDS" "DIRS;DEPS"
    ${ARGN})
  _orvak_collect(files ${ARG_DIRS})
  if(ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS ${ORVAK_TEST_SHARDS})
  endif()
  if(ORVAK_TSAN AND ARG_THREAD_SANITIZER_SHARDS)
    set(ARG_SHARDS ${ARG_THREAD_SANITIZER_SHARDS})
  endif()
  add_executable(${name} ${files})
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${ORVAK_TEST_UNITY_BATCH_SIZE})
  # Read by what adds to the entries' properties later (orvak_use_private_fonts).
  set_target_properties(${name} PROPERTIES ORVAK_SHARDS ${ARG_SHARDS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/Tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orvak_test_main)
  orvak_use_test_pch(${name})
  set(filter)
  if(ORVAK_TSAN AND ARG_THREAD_SANITIZER_FILTER)
    set(filter "--gtest_filter=${ARG_THREAD_SANITIZER_FILTER}")
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${name} --gtest_brief=1 ${filter})
    set_tests_properties(${name}.${shard} PROPERTIES
      LABELS ${ARG_LABEL}
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()
