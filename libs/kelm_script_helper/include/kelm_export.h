// The export of a plug-in. Each plug-in names its component class once, in one source file:
//
//     #include "kelm_export.h"
//     KELM_CLIENT_SCRIPT(hubXptOutKey)
//
// which defines load_kelm_client_script, the only symbol the host looks up. Plug-ins are built
// with hidden visibility (on Windows: nothing exported but what is marked), so the export is
// marked explicitly, under its plain C name. A constructor that throws gives the host a null
// object instead of an exception across the boundary.
#pragma once

#include "kelm_client_callback.h"
#include "kelm_script_helper.h"

#include <exception>

#ifdef _WIN32
#define KELM_EXPORT_SYMBOL __declspec(dllexport)
#else
#define KELM_EXPORT_SYMBOL __attribute__((visibility("default")))
#endif

#define KELM_CLIENT_SCRIPT(ClassName)                                                            \
    extern "C" KELM_EXPORT_SYMBOL kelm_client_callback*                                          \
    load_kelm_client_script(kelm_client_callback* host, const char* path) noexcept {             \
        try {                                                                                    \
            return new ClassName(host, path);                                                    \
        } catch (const std::exception& error) {                                                  \
            kelm_script_helper::debug(#ClassName ": the component could not be created: %1\n", \
                                      error.what());                                             \
        } catch (...) {                                                                          \
            kelm_script_helper::debug(#ClassName ": the component could not be created\n");     \
        }                                                                                        \
        return nullptr;                                                                          \
    }
