# The layer check (KelmLayers.cmake) on a small tree of its own, configured once for each case of
# the table below, each case adding a few files to the clean tree:
#   cmake -DKELM_CMAKE_DIR=<cmake/> -DWORK_DIR=<folder> -DGENERATOR=<generator> -P LayerCheckTest.cmake
set(tree ${WORK_DIR}/tree)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

function(write path)
  file(WRITE ${tree}/${path} "${ARGN}\n")
endfunction()

# The clean tree: every arrow runs down, and the simulator's tests load a test plug-in.
write(CMakeLists.txt [[
cmake_minimum_required(VERSION 3.25)
project(layers LANGUAGES C)
list(APPEND CMAKE_MODULE_PATH ${KELM_CMAKE_DIR})
include(KelmLayers)
foreach(folder platform/host platform/panel_host libs/lib panels/plugin panels/testing/probe bench)
  add_subdirectory(${folder})
endforeach()
kelm_check_layers()]])
foreach(folder platform/host platform/panel_host libs/lib panels/plugin panels/testing/probe bench)
  string(REGEX REPLACE ".*/" "" name ${folder})
  write(${folder}/${name}.h "int ${name}(void);")
endforeach()
write(platform/host/CMakeLists.txt [[
add_library(host STATIC host.c)
include(case.cmake OPTIONAL)]])
write(platform/host/host.c [[#include "host.h"
int host(void) { return 0; }]])
write(platform/panel_host/CMakeLists.txt [[
add_library(panel_host STATIC panel_host.c)
target_link_libraries(panel_host PUBLIC host)
add_executable(panel_host_tests tests.c)
target_link_libraries(panel_host_tests PRIVATE panel_host)
set_property(GLOBAL APPEND PROPERTY KELM_TEST_PROGRAMS panel_host_tests)
add_dependencies(panel_host_tests probe)
target_compile_definitions(panel_host_tests PRIVATE PROBE="$<TARGET_FILE:probe>")
include(case.cmake OPTIONAL)]])
write(platform/panel_host/panel_host.c [[#include "../host/host.h"
int panel_host(void) { return host(); }]])
write(platform/panel_host/tests.c [[int main(void) { return 0; }]])
write(libs/lib/CMakeLists.txt [[
add_library(lib STATIC lib.c)
target_link_libraries(lib PUBLIC host)
target_include_directories(lib PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/platform/host>)
include(case.cmake OPTIONAL)]])
write(libs/lib/lib.c [[#include "../../platform/host/host.h"
#include <platform/host/host.h>
int lib(void) { return host(); }]])
write(panels/plugin/CMakeLists.txt [[
add_library(plugin_parts STATIC plugin_parts.c)
target_link_libraries(plugin_parts PRIVATE $<$<BOOL:1>:lib>)
add_library(plugin MODULE plugin.c)
target_link_libraries(plugin PRIVATE plugin_parts lib)]])
write(panels/plugin/plugin_parts.c [[#include "../../libs/lib/lib.h"
int plugin_parts(void) { return lib(); }]])
write(panels/plugin/plugin.c [[#include "plugin.h"
int plugin(void) { return 0; }]])
write(panels/testing/probe/CMakeLists.txt [[
add_library(probe MODULE probe.c)
add_library(probe_parts STATIC probe.c)
target_link_libraries(probe PRIVATE lib)]])
write(panels/testing/probe/probe.c [[int probe(void) { return 0; }]])
write(bench/CMakeLists.txt [[
add_executable(bench bench.c)
target_link_libraries(bench PRIVATE plugin_parts)]])
write(bench/bench.c [[#include "../panels/plugin/plugin.h"
int main(void) { return 0; }]])

# layer_case(<name> PASS|<what the failure names> [<file> <text>]...)
# Configures the clean tree with the case's files added; a case that names a failure expects the
# configuration to fail with a message holding that text.
set(failures "")
function(layer_case name expected)
  set(fault "")
  set(added "")
  while(ARGN)
    list(POP_FRONT ARGN path text)
    write(${path} "${text}")
    list(APPEND added ${tree}/${path})
  endwhile()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${build} -G ${GENERATOR} -DKELM_CMAKE_DIR=${KELM_CMAKE_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(added)
    file(REMOVE ${added})
  endif()
  if(expected STREQUAL "PASS")
    if(NOT result EQUAL 0)
      set(fault "expected the configuration to pass")
    endif()
  elseif(result EQUAL 0)
    set(fault "expected the configuration to fail naming '${expected}'")
  else()
    string(REGEX REPLACE "[ \n]+" " " flatOutput "${output}")
    string(FIND "${flatOutput}" "${expected}" at)
    if(at EQUAL -1)
      set(fault "expected the failure to name '${expected}'")
    endif()
  endif()
  if(fault)
    message("FAIL ${name}: ${fault}; the configuration said:\n${output}")
    set(failures ${failures} "${name}" PARENT_SCOPE)
  else()
    message("ok   ${name}")
  endif()
endfunction()

layer_case("a clean tree; the simulator's tests load a test plug-in" PASS)
layer_case("libs/ includes from panels/ by a relative path"
  "libs/lib/reach.c: #include \"../../panels/plugin/plugin.h\" (panels/plugin/plugin.h)"
  libs/lib/reach.c "#include \"../../panels/plugin/plugin.h\"")
layer_case("platform/ includes from libs/ by a path from the root"
  "platform/host/reach.h: #include <libs/lib/lib.h> (libs/lib/lib.h)"
  platform/host/reach.h "#include <libs/lib/lib.h>")
layer_case("libs/ includes from bench/"
  "libs/lib/reach.h: # include \"./../../bench/bench.h\" (bench/bench.h)"
  libs/lib/reach.h "# include \"./../../bench/bench.h\"")
layer_case("libs/ links a panels/ target in a generator expression"
  "lib (libs/lib) links plugin_parts (panels/plugin) in $<$<BOOL:1>:plugin_parts>"
  libs/lib/case.cmake "target_link_libraries(lib PRIVATE $<$<BOOL:1>:plugin_parts>)")
layer_case("platform/ links a libs/ target in nested generator expressions"
  "host (platform/host) links lib (libs/lib) in $<$<NOT:$<BOOL:0>>:$<TARGET_NAME:lib>>"
  platform/host/case.cmake "target_link_libraries(host INTERFACE \"$<$<NOT:$<BOOL:0>>:$<TARGET_NAME:lib>>\")")
layer_case("platform/ links a libs/ target as $<LINK_ONLY:...>"
  "host (platform/host) links lib (libs/lib) in $<LINK_ONLY:lib>"
  platform/host/case.cmake "target_link_libraries(host INTERFACE \"$<LINK_ONLY:lib>\")")
layer_case("libs/ takes a panels/ folder as an include directory in a generator expression"
  "lib (libs/lib) takes as an include directory ${tree}/panels/plugin (panels/plugin)"
  libs/lib/case.cmake "target_include_directories(lib PRIVATE \$<BUILD_INTERFACE:\${CMAKE_SOURCE_DIR}/panels/plugin>)")
layer_case("the simulator's library depends on a test plug-in"
  "panel_host (platform/panel_host) depends on probe (panels/testing/probe)"
  platform/panel_host/case.cmake "add_dependencies(panel_host probe)")
layer_case("the simulator's tests link a test plug-in's code"
  "panel_host_tests (platform/panel_host) links probe_parts (panels/testing/probe)"
  platform/panel_host/case.cmake "target_link_libraries(panel_host_tests PRIVATE probe_parts)")

if(failures)
  list(JOIN failures "; " text)
  message(FATAL_ERROR "The layer check missed: ${text}")
endif()
