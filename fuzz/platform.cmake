# Readers of the control system's files: the configuration tree and the device ini files.
kelm_add_fuzzer(NAME fuzz_config_tree
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_config_tree.cpp
  LIBS kelm_config kelm_win32)
# Seeds: the sample sites' XML files, each asked for a path it holds.
file(GLOB_RECURSE tree_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sites/*.xml)
foreach(tree_file IN LISTS tree_files)
  file(READ ${tree_file} tree)
  get_filename_component(tree_name ${tree_file} NAME_WE)
  foreach(path IN ITEMS instances workstation_settings.3 ops_areas.studioA.router)
    kelm_fuzz_seed(fuzz_config_tree ${tree_name}-${path} "${path}\n${tree}")
  endforeach()
endforeach()
kelm_add_fuzzer(NAME fuzz_device_ini
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_device_ini.cpp
  LIBS kelm_script_helper kelm_win32
  SEEDS sites/*.ini)

foreach(reader IN ITEMS kelm_config kelm_win32)
  target_compile_options(${reader} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()
