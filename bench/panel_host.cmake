# The panel-host simulator's speed: a poll of 4096 infodriver slots delivered to one component,
# a screen of 60 child components created, parameterised and destroyed, and many named root
# components created and found by name (the time per component stays flat).
if(TARGET panel_host AND TARGET kelmHostProbe)
  kelm_add_benchmark(NAME panel_host_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/panel_host/panel_host_bench.cpp
    LIBS panel_host)
  add_dependencies(panel_host_bench kelmHostProbe)
  target_compile_definitions(panel_host_bench PRIVATE
    KELM_HOST_PROBE_PATH="$<TARGET_FILE:kelmHostProbe>"
    KELM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
