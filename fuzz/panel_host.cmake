# Parsers of the panel-host simulator: site data, layouts and scenarios.
kelm_add_fuzzer(NAME fuzz_site_data
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_site_data.cpp
  LIBS panel_host
  SEEDS sites/sample/site.txt sites/sample/scenarios/*.scenario)
# The sample site as one input: site.ini, a form feed, site.txt.
file(READ ${PROJECT_SOURCE_DIR}/sites/sample/site.ini site_ini)
file(READ ${PROJECT_SOURCE_DIR}/sites/sample/site.txt site_txt)
string(ASCII 12 form_feed)
kelm_fuzz_seed(fuzz_site_data sample-site "${site_ini}${form_feed}${site_txt}")
kelm_add_fuzzer(NAME fuzz_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_layout.cpp
  LIBS panel_host
  SEEDS panels/*.kelm_ui sites/*.kelm_ui)
kelm_add_fuzzer(NAME fuzz_scenario
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_scenario.cpp ${CMAKE_SOURCE_DIR}/platform/panel_host/program/scenario.cpp
    ${CMAKE_SOURCE_DIR}/platform/panel_host/program/scenario_drivers.cpp
  LIBS panel_host
  SEEDS sites/sample/scenarios/*.scenario)
target_include_directories(fuzz_scenario PRIVATE ${CMAKE_SOURCE_DIR}/platform/panel_host/program
  ${CMAKE_SOURCE_DIR}/platform/panel_host/src)
target_compile_definitions(fuzz_scenario PRIVATE KELM_SAMPLE_SITE="${CMAKE_SOURCE_DIR}/sites/sample")
# A scenario creates the build's plug-ins by name, and the sample scenarios place most of them
# (and their layouts the rest): the fuzzer needs them all built.
get_property(plugins GLOBAL PROPERTY KELM_PLUGINS)
add_dependencies(fuzz_scenario ${plugins})

target_compile_options(panel_host PRIVATE -fsanitize=fuzzer-no-link)
