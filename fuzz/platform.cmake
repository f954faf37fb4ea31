# Readers of the control system's files: the configuration tree and the device ini files.
kelm_add_fuzzer(NAME fuzz_config_tree
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_config_tree.cpp
  LIBS kelm_config kelm_win32)
kelm_add_fuzzer(NAME fuzz_device_ini
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_device_ini.cpp
  LIBS kelm_script_helper kelm_win32)

foreach(reader IN ITEMS kelm_config kelm_win32)
  target_compile_options(${reader} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()
