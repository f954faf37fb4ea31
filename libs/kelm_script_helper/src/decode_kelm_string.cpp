// Tokenizer of host replies (SD, SS). Blanks and the quote character become NUL and separate
// tokens; quoted text keeps its blanks; an empty quoted text gives an empty token.
#include "kelm_script_helper.h"

#include <cstring>

namespace {
const char sharedEmpty[] = "";
}

decodeKELMString::decodeKELMString(const char* text, char quote) : count(0), buffer(nullptr), quote(quote) {
    for (const char*& token : tokens) token = sharedEmpty;
    if (!text || !*text) return;

    const size_t length = std::strlen(text);
    buffer = new char[length + 1];
    std::memcpy(buffer, text, length + 1);

    int last = 0;
    tokens[0] = buffer;
    bool inQuote = false;
    for (size_t i = 0; i < length; ++i) {
        char& c = buffer[i];
        const bool afterEnd = i > 0 && buffer[i - 1] == '\0';
        if (!inQuote) {
            if (c == quote) {
                inQuote = true;
                c = '\0';
            } else if (c == ' ') {
                c = '\0';
            } else if (afterEnd) {
                if (last + 1 == maxTokens) break;
                tokens[++last] = &c;
            }
        } else if (c == quote) {
            inQuote = false;
            if (afterEnd) {
                if (last + 1 == maxTokens) break;
                tokens[++last] = &c;  // '' : an empty token at the closing quote
            }
            c = '\0';
        } else if (afterEnd) {
            if (last + 1 == maxTokens) break;
            tokens[++last] = &c;
        }
    }
    count = last + 1;
}

decodeKELMString::~decodeKELMString() { delete[] buffer; }

kelm_string decodeKELMString::token(int i) const {
    return i >= 0 && i < maxTokens ? kelm_string(tokens[i]) : kelm_string();
}
