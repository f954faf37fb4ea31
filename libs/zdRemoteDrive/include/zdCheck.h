// The base of the external-control link: a name and five limits kept for the link's users.
#pragma once

#include <cstdint>
#include <string>

class zdCheck {
public:
    explicit zdCheck(const char* name);
    virtual ~zdCheck();

    const std::string& name() const { return name_; }

    // Set once and never changed; nothing in the system reads them today.
    std::int32_t maxIndex = 0x7fff;
    std::int32_t maxValue = 0xffff;
    std::int32_t maxRetries = 10;
    std::int32_t maxDevice = 0x7fff;
    std::int32_t maxTextLength = 256;

private:
    std::string name_;
};
