// The binary interface between the panel host and a component. Both sides implement it; the
// host's object is handed to each component by the plug-in's export, load_kelm_client_script.
//
// The table of the interface has exactly two entries, in this order, on every compiler we build
// with (on 32-bit Windows both are thiscall, as member functions are there):
//   slot 0  destroy(flags): the destructor as the host calls it; bit 0 of flags set (the
//           deleting form) also frees the object. It returns the object's address.
//   slot 1  callback(data, type)
// A C++ virtual destructor would not do for slot 0: the Itanium ABI (g++ on Linux and on
// mingw) gives it two entries and pushes callback to slot 2. So the interface has no virtual
// destructor and nobody may delete through it; objects are destroyed only through slot 0.
// A component's own handlers follow in slots 2 to 7 (see kelm_script_helper).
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

// The flags argument of slot 0.
enum kelm_destroy_flags : unsigned int {
    kelmDestroyOnly = 0,     // run the destructors, leave the memory to the caller
    kelmDestroyAndFree = 1,  // the deleting form: also free the object
};

class kelm_client_callback {
public:
    // Slot 0.
    virtual void* destroy(unsigned int flags) = 0;
    // Slot 1. Returns a pointer-sized value: a reply buffer, an integer reply, or 0.
    virtual intptr_t callback(void* data, int type) = 0;

protected:
    // Not virtual and not public: an object is destroyed through slot 0 only.
    ~kelm_client_callback() = default;
};

// Destroys and frees an object through slot 0, as the host does (for std::unique_ptr).
struct kelm_object_deleter {
    void operator()(kelm_client_callback* object) const noexcept {
        if (object) object->destroy(kelmDestroyAndFree);
    }
};

// Slot 0 for a class that implements the interface: derive from kelm_callback_object<YourClass>
// and make YourClass final (a host's object, a stand-in component), or give it a virtual
// destructor declared after its own table entries (the components' base, kelm_script_helper).
template <class Object>
class kelm_callback_object : public kelm_client_callback {
public:
    void* destroy(unsigned int flags) noexcept final {
        Object* self = static_cast<Object*>(this);
        void* const address = self;
        if (flags & kelmDestroyAndFree) {
            delete self;
        } else {
            self->~Object();
        }
        return address;
    }

protected:
    ~kelm_callback_object() = default;
};

extern "C" {
// The signature of the single export of every plug-in.
typedef kelm_client_callback* (*kelm_load_client_script_fn)(kelm_client_callback* host, const char* path);
}

// The plain, undecorated name under which the host looks the export up.
inline constexpr char kelm_load_client_script_name[] = "load_kelm_client_script";
