# orvak_use_private_fonts(test): the test's runs see only the fonts of Tests/Support/fonts.conf. (The
# sanitizers' options, which ignore the caches fontconfig and Pango keep for the life of the process, every
# test has.)
function(orvak_use_private_fonts name)
  get_target_property(shards ${name} ORVAK_SHARDS)
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    set_property(TEST ${name}.${shard} APPEND PROPERTY ENVIRONMENT
      "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/Tests/Support/fonts.conf")
  endforeach()
endfunction()
