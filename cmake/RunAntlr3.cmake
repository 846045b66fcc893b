# cmake -DANTLR3=<tool> -DOUT=<folder> -DGRAMMAR=<file name> -P RunAntlr3.cmake
# Runs the ANTLR 3 tool in the current folder. The tool prints dozens of harmless StringTemplate warnings
# ("warning(24):  template error: ...") on every run; only those are dropped, everything else is shown,
# and a failing run fails the build.
set(args -fo "${OUT}")
execute_process(COMMAND "${ANTLR3}" ${args} "${GRAMMAR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "warning\\(24\\):  template error:[^\n]*\n" "" err "${err}")
if(out)
  message("${out}")
endif()
if(err)
  message("${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "antlr3 failed (${rc}) on ${GRAMMAR}")
endif()
