#include "port_number.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int portPosition(const kelm_string& text, int port) {
    const kelm_string number(port);
    for (int at = text.find(number); at != -1; at = text.find(number, at + 1)) {
        // operator[] reads '\0' outside the text, so the ends need no special case.
        if (!isDigit(text[at - 1]) && !isDigit(text[at + number.length()])) {
            return at;
        }
    }
    return -1;
}
