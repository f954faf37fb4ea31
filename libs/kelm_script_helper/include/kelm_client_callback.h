// The binary interface between the panel host and a component: one virtual destructor and one
// operation. Both sides implement it; the host's object is handed to each component by the
// plug-in's export, load_kelm_client_script.
#pragma once

#include <cstdint>

// What a callback(data, type) call carries.
enum kelm_callback_type : int {
    kelmCommand = 0,    // component -> host: data is a command text; the result is the host's reply
    kelmRevertive = 1,  // host -> component: data points to a kelm_revertive_record
    kelmControl = 2,    // host -> component: data points to a kelm_control_record
    kelmParent = 3,     // host -> component: data is the enclosing panel's NUL-terminated text;
                        //   the result is a buffer the component made, or 0 for an empty answer
    kelmTimer = 4,      // host -> component: data is the timer id as an integer
    kelmRelease = 5,    // either way: data is a reply buffer the receiver made earlier, handed back
    kelmDatabase = 6,   // host -> component: data points to a kelm_revertive_record of kind 4
    kelmExtra = 7,      // host -> component: a message that no component uses
};

class kelm_client_callback {
public:
    virtual ~kelm_client_callback() = default;
    // Returns a pointer-sized value: a reply buffer, an integer reply, or 0.
    virtual intptr_t callback(void* data, int type) = 0;
};

extern "C" {
// The signature of the single export of every plug-in.
typedef kelm_client_callback* (*kelm_load_client_script_fn)(kelm_client_callback* host, const char* path);
}
