# cmake -DCTEST=... -DBUILD_DIR=... -DEXPECTED=... -P check-test-environment.cmake: every test of the build
# folder runs its programs with the sanitizers' options of the build (EXPECTED, the ASAN_OPTIONS
# assignment): in its environment, or on its emulator's command line for the tests found in a program at
# run time. A test that lacks them passes or fails by the size of the environment it runs in.
execute_process(COMMAND ${CTEST} --test-dir ${BUILD_DIR} --show-only=json-v1
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests: ${errors}")
endif()
string(JSON count LENGTH "${listing}" tests)
if(count LESS 2)
  message(FATAL_ERROR "ctest listed ${count} tests")
endif()
set(missing "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name GET "${listing}" tests ${index} name)
  string(JSON test ERROR_VARIABLE none GET "${listing}" tests ${index})
  # The environment and the command both appear in the test's entry; either carries the options.
  string(FIND "${test}" "${EXPECTED}" at)
  if(at EQUAL -1)
    list(APPEND missing "${name}")
  endif()
endforeach()
if(missing)
  list(LENGTH missing how_many)
  list(JOIN missing "\n  " names)
  message(FATAL_ERROR "${how_many} of ${count} tests run without '${EXPECTED}':\n  ${names}")
endif()
message(STATUS "${count} tests run with '${EXPECTED}'")
