# Parsers of outside texts in the component script library.
kelm_add_fuzzer(NAME fuzz_command_record
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_command_record.cpp
  LIBS kelm_script_helper)
# Seeds: the parent commands and control events of the sample scenarios.
kelm_fuzz_seed_lines(fuzz_command_record sites/sample/scenarios/*.scenario "^parent [^ ]+ (.*)$")
kelm_fuzz_seed_lines(fuzz_command_record sites/sample/scenarios/*.scenario "^event [^ ]+ [^ ]+ [^ ]+ (.*)$")
kelm_add_fuzzer(NAME fuzz_decode_kelm_string
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_decode_kelm_string.cpp
  LIBS kelm_script_helper)
# Seeds: the quoted texts that the sample scenarios expect components to send, tokenized with
# the single quote (the input's first byte).
kelm_fuzz_seed_lines(fuzz_decode_kelm_string sites/sample/scenarios/*.scenario "^expect sent [^ ]+ (.*'.*)$" "'")

# The parsers live in the libraries: give them coverage feedback too, or the fuzzer runs blind.
foreach(parser_library IN ITEMS kelm_script_helper kelm_string)
  target_compile_options(${parser_library} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
endforeach()
