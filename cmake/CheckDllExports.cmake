# A test of one plug-in DLL, run with cmake -P: its export table (objdump -p) holds exactly one
# name, load_kelm_client_script, undecorated; and it imports only system DLLs, so a site can
# deploy the file alone (the C++ and gcc runtimes and winpthread are linked in).
#   cmake -DOBJDUMP=<objdump> -DDLL=<file.dll> -P CheckDllExports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

# The name pointer table: lines "\t[   0] name" after "[Ordinal/Name Pointer] Table".
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" table)
if(table EQUAL -1)
  message(FATAL_ERROR "${DLL}: no export table")
endif()
string(SUBSTRING "${dump}" ${table} -1 exports)
string(REGEX MATCHALL "\n[\t ]+\\[ *[0-9]+\\] [^\n]*" entries "${exports}")
set(names)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\n[\t ]+\\[ *[0-9]+\\] " "" name "${entry}")
  list(APPEND names "${name}")
endforeach()
if(NOT names STREQUAL "load_kelm_client_script")
  message(FATAL_ERROR "${DLL}: exports [${names}], expected only load_kelm_client_script")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]*" imports "${dump}")
foreach(import IN LISTS imports)
  string(REGEX REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(dll MATCHES "^(libstdc\\+\\+|libgcc|libwinpthread)")
    message(FATAL_ERROR "${DLL}: imports ${dll}; the runtime must be linked in statically")
  endif()
endforeach()
message(STATUS "${DLL}: exports load_kelm_client_script only; imports ${imports}")
