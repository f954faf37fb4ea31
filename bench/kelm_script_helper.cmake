# Dispatch of host callbacks through a component loaded from a plug-in, as the host does it.
kelm_add_plugin(NAME kelm_bench_component
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kelm_script_helper/bench_component.cpp)

kelm_add_benchmark(NAME bench_kelm_script_helper
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/kelm_script_helper/dispatch_bench.cpp
  LIBS kelm_script_helper ${CMAKE_DL_LIBS})
add_dependencies(bench_kelm_script_helper kelm_bench_component)
target_compile_definitions(bench_kelm_script_helper PRIVATE
  KELM_BENCH_PLUGIN_PATH="$<TARGET_FILE:kelm_bench_component>")
