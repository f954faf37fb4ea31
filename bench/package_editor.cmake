# The package editor page selecting a level on a router of 4096 ports (one name request and one
# list entry per port).
if(TARGET panel_host AND TARGET hubBundleMatrix)
  kelm_add_benchmark(NAME package_editor_bench
    SOURCES package_editor/package_editor_bench.cpp
    LIBS panel_host)
  add_dependencies(package_editor_bench hubBundleMatrix BundleTier BundleUnit hubXptKeyMatrix hubXptOutKey OutFeedHealth)
  target_compile_definitions(package_editor_bench PRIVATE
    KELM_PAGE_PLUGIN="$<TARGET_FILE:hubBundleMatrix>")
endif()
