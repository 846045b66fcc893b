# orvak_use_private_fonts(test): the test's runs see only the fonts of Tests/Support/fonts.conf, and
# leak checking ignores the caches fontconfig and Pango keep for the life of the process.
function(orvak_use_private_fonts name)
  math(EXPR last "${ORVAK_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    if(TEST ${name}.${shard})
      set_property(TEST ${name}.${shard} APPEND PROPERTY ENVIRONMENT
        "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/Tests/Support/fonts.conf"
        "LSAN_OPTIONS=${ORVAK_TEST_LSAN_OPTIONS}")
      if(ORVAK_TSAN)
        set_property(TEST ${name}.${shard} APPEND PROPERTY ENVIRONMENT
          "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/Tests/Support/tsan-system-libraries.supp")
      endif()
    endif()
  endforeach()
endfunction()
