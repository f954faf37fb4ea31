# Parsers of outside texts in the component script library.
kelm_add_fuzzer(NAME fuzz_command_record
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_command_record.cpp
  LIBS kelm_script_helper)
kelm_add_fuzzer(NAME fuzz_decode_kelm_string
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_decode_kelm_string.cpp
  LIBS kelm_script_helper)

# The parsers live in the libraries: give them coverage feedback too, or the fuzzer runs blind.
foreach(parser_library IN ITEMS kelm_script_helper kelm_string)
  target_compile_options(${parser_library} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
endforeach()
