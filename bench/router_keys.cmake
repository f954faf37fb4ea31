# A master-control key grid of 32 keys: created, paged, and fed a revertive for each destination.
if(TARGET panel_host AND TARGET hubXptKeyMatrix)
  kelm_add_benchmark(NAME router_keys_bench
    SOURCES router_keys/router_keys_bench.cpp
    LIBS panel_host)
  add_dependencies(router_keys_bench hubXptKeyMatrix hubXptOutKey OutFeedHealth)
  target_compile_definitions(router_keys_bench PRIVATE
    KELM_GRID_PLUGIN="$<TARGET_FILE:hubXptKeyMatrix>")
endif()
