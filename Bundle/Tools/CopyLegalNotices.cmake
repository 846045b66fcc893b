# Copies into the data folder's legal notices the licence text of every library that the product can
# load, from the copyright file of the Debian package that holds it, as <package>.txt: the libraries
# that the given binaries (the bundle, the platform library and the platform's modules that it loads
# at run time) need, and all that those need in turn, as the dynamic loader resolves them (ldd).
# The C and C++ runtime (with the compiler's sanitizer runtimes of the test builds, which never
# ship) and the project's own libraries need none. A library that cannot be found, or whose package
# or copyright file cannot, fails the build: the bundle never ships without its notices.
#
#   cmake -DLDD=ldd -DBINARIES="a.so;b.so" -DOUTPUT=folder -DOWN_LIBRARIES="liba.so" -P CopyLegalNotices.cmake

cmake_minimum_required(VERSION 3.25)

set(runtime_pattern "^(ld-linux.*|libc|libm|libmvec|libdl|libpthread|librt|libstdc\\+\\+|libgcc_s|libasan|liblsan|libtsan|libubsan)\\.so")

set(libraries "")
set(paths "")
foreach(binary IN LISTS BINARIES)
  execute_process(COMMAND ${LDD} ${binary} OUTPUT_VARIABLE loaded RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot list the libraries that ${binary} loads")
  endif()
  # Lines of "name => path (address)", "name => not found" or "path (address)" (the loader, the vDSO).
  string(REGEX MATCHALL "[^\n\t ]+ => [^\n]*" lines "${loaded}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " => .*" "" library "${line}")
    if(line MATCHES " => not found")
      message(FATAL_ERROR "${binary} needs ${library}, which cannot be found: its licence text cannot be shipped")
    endif()
    if(NOT library MATCHES "${runtime_pattern}" AND NOT library IN_LIST OWN_LIBRARIES)
      list(APPEND libraries ${library})
      if(line MATCHES " => (/[^ ]+)")
        list(APPEND paths ${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES libraries)

list(REMOVE_DUPLICATES paths)

file(MAKE_DIRECTORY ${OUTPUT})
# Lines of "package[:arch][, package...]: path"; the path must end in the library's own name.
function(owner_line library owners result)
  string(REGEX MATCH "(^|\n)([^\n:]+)(:[^\n:]+)?: [^\n]*/${library}(\n|$)" owner "${owners}")
  set(${result} "${owner}" PARENT_SCOPE)
  set(${result}_package "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

# One question for all of them, by the paths the loader resolved: a package lists a library under /lib or
# under /usr/lib, whichever its maker chose, and the two are one folder here, so both are asked. A path
# is looked up at once; a pattern such as "*/libz.so.1" is matched against every file of every package,
# which takes seconds for each library.
set(candidates "")
foreach(path IN LISTS paths)
  list(APPEND candidates ${path})
  if(path MATCHES "^/usr(/.*)$")
    list(APPEND candidates ${CMAKE_MATCH_1})
  else()
    list(APPEND candidates /usr${path})
  endif()
endforeach()
set(owners "")
if(candidates)
  execute_process(COMMAND dpkg-query -S ${candidates} OUTPUT_VARIABLE owners ERROR_QUIET)
endif()
# Only what no path found (a library the loader found through a link of another name) is asked by pattern.
set(patterns "")
foreach(library IN LISTS libraries)
  owner_line(${library} "${owners}" owner)
  if(owner STREQUAL "")
    list(APPEND patterns "*/${library}")
  endif()
endforeach()
if(patterns)
  execute_process(COMMAND dpkg-query -S ${patterns} OUTPUT_VARIABLE more_owners ERROR_QUIET)
  string(APPEND owners "\n${more_owners}")
endif()
foreach(library IN LISTS libraries)
  owner_line(${library} "${owners}" owner)
  if(owner STREQUAL "")
    message(FATAL_ERROR "no Debian package holds ${library}: its licence text cannot be shipped")
  endif()
  string(STRIP "${owner_package}" package)
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "the package ${package} (${library}) has no ${copyright}")
  endif()
  # Read and written, not copied: a package's doc folder is often a link to another package's.
  file(READ ${copyright} text)
  file(WRITE ${OUTPUT}/${package}.txt "${text}")
endforeach()
