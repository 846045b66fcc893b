# Copies into the data folder's legal notices the licence text of every library that the given
# binaries need, from the copyright file of the Debian package that holds it, as <package>.txt.
# The C and C++ runtime (with the compiler's sanitizer runtimes of the test builds, which never
# ship) and the project's own libraries need none. A library whose package or
# copyright file cannot be found fails the build: the bundle never ships without its notices.
#
#   cmake -DREADELF=readelf -DBINARIES="a.so;b.so" -DOUTPUT=folder -DOWN_LIBRARIES="liba.so" -P CopyLegalNotices.cmake

cmake_minimum_required(VERSION 3.25)

set(runtime_pattern "^(ld-linux.*|libc|libm|libmvec|libdl|libpthread|librt|libstdc\\+\\+|libgcc_s|libasan|liblsan|libtsan|libubsan)\\.so")

set(libraries "")
foreach(binary IN LISTS BINARIES)
  execute_process(COMMAND ${READELF} -d --wide ${binary} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot read the dynamic section of ${binary}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dynamic}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" library "${entry}")
    if(NOT library MATCHES "${runtime_pattern}" AND NOT library IN_LIST OWN_LIBRARIES)
      list(APPEND libraries ${library})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES libraries)

file(MAKE_DIRECTORY ${OUTPUT})
foreach(library IN LISTS libraries)
  execute_process(COMMAND dpkg-query -S "*/${library}" OUTPUT_VARIABLE owners RESULT_VARIABLE status ERROR_QUIET)
  # Lines of "package[:arch][, package...]: path"; the path must end in the library's own name.
  string(REGEX MATCH "(^|\n)([^\n:]+)(:[^\n:]+)?: [^\n]*/${library}(\n|$)" owner "${owners}")
  if(NOT status EQUAL 0 OR owner STREQUAL "")
    message(FATAL_ERROR "no Debian package holds ${library}: its licence text cannot be shipped")
  endif()
  string(STRIP "${CMAKE_MATCH_2}" package)
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "the package ${package} (${library}) has no ${copyright}")
  endif()
  # Read and written, not copied: a package's doc folder is often a link to another package's.
  file(READ ${copyright} text)
  file(WRITE ${OUTPUT}/${package}.txt "${text}")
endforeach()
