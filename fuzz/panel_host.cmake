# Parsers of the panel-host simulator: site data, layouts and scenarios.
kelm_add_fuzzer(NAME fuzz_site_data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_site_data.cpp
  LIBS panel_host)
kelm_add_fuzzer(NAME fuzz_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_layout.cpp
  LIBS panel_host)
kelm_add_fuzzer(NAME fuzz_scenario
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_scenario.cpp ${CMAKE_SOURCE_DIR}/platform/panel_host/program/scenario.cpp
    ${CMAKE_SOURCE_DIR}/platform/panel_host/program/scenario_drivers.cpp
  LIBS panel_host)
target_include_directories(fuzz_scenario PRIVATE ${CMAKE_SOURCE_DIR}/platform/panel_host/program)
target_compile_definitions(fuzz_scenario PRIVATE KELM_SAMPLE_SITE="${CMAKE_SOURCE_DIR}/sites/sample")
# A scenario creates the build's plug-ins by name: the fuzzer needs them built.
add_dependencies(fuzz_scenario kelmHostProbe)

target_compile_options(panel_host PRIVATE -fsanitize=fuzzer-no-link)
