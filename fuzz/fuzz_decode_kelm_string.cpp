// Host replies to SD and SS are tokenized with the single quote: any reply must give at most 32
// tokens, each a readable text no longer than the reply.
#include "kelm_script_helper.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char quote = static_cast<char>(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (char q : {'\'', quote}) {
        const decodeKELMString words(text.c_str(), q);
        if (words.count < 0 || words.count > decodeKELMString::maxTokens) __builtin_trap();
        if (!text.empty() && text[0] != '\0' && words.count == 0) __builtin_trap();
        size_t total = 0;
        for (const char* token : words.tokens) total += std::strlen(token);
        if (total > text.size()) __builtin_trap();
    }
    return 0;
}
