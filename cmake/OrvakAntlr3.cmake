# ANTLR 3: the tool generates C recognisers at build time; they run on the ANTLR 3 C runtime. Neither the
# tool nor the runtime ships a CMake or pkg-config file.
find_program(ANTLR3_EXECUTABLE antlr3 REQUIRED)
find_path(ANTLR3C_INCLUDE_DIR antlr3.h REQUIRED)
find_library(ANTLR3C_LIBRARY antlr3c REQUIRED)
if(NOT TARGET antlr3c::antlr3c)
  add_library(antlr3c::antlr3c UNKNOWN IMPORTED)
  set_target_properties(antlr3c::antlr3c PROPERTIES
    IMPORTED_LOCATION "${ANTLR3C_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ANTLR3C_INCLUDE_DIR}")
endif()

# orvak_add_antlr3_grammar(target grammar-path)
# Generates <Name>Lexer.c/.h and <Name>Parser.c/.h from the combined grammar <Name>.g (a path relative to
# the source root) and compiles them into the target. The generated headers #define every token name, so
# their folder is private to the target: only the target's own wrapper may include them.
function(orvak_add_antlr3_grammar target grammar)
  get_filename_component(name ${grammar} NAME_WE)
  get_filename_component(dir ${PROJECT_SOURCE_DIR}/${grammar} DIRECTORY)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/antlr3/${name})
  set(generated ${out}/${name}Lexer.c ${out}/${name}Parser.c)
  # Run in the grammar's folder with the bare file name: the name given is baked into the generated code.
  add_custom_command(
    OUTPUT ${generated} ${out}/${name}Lexer.h ${out}/${name}Parser.h ${out}/${name}.tokens
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${CMAKE_COMMAND} -DANTLR3=${ANTLR3_EXECUTABLE} -DOUT=${out} -DGRAMMAR=${name}.g
            -P ${PROJECT_SOURCE_DIR}/cmake/RunAntlr3.cmake
    WORKING_DIRECTORY ${dir}
    DEPENDS ${PROJECT_SOURCE_DIR}/${grammar} ${PROJECT_SOURCE_DIR}/cmake/RunAntlr3.cmake
    COMMENT "ANTLR 3: ${name}.g"
    VERBATIM)
  # Generated code: only unused-variable style warnings, which are the generator's, not ours.
  set_source_files_properties(${generated} PROPERTIES
    COMPILE_OPTIONS "-Wno-unused-variable;-Wno-unused-but-set-variable;-Wno-unused-function;-Wno-unused-parameter;-Wno-type-limits")
  target_sources(${target} PRIVATE ${generated})
  target_include_directories(${target} PRIVATE ${out})
  target_link_libraries(${target} PRIVATE antlr3c::antlr3c)
endfunction()
