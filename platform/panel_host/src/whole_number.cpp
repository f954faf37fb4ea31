/*
 * Accepts only plain decimal text that fits an int, and words the message for text that does not.
 */
#include "panel_host/whole_number.h"

#include "panel_host/text_lines.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace panel_host {

bool parseInt(const std::string& text, int* out) {
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // A lone "-" fails the size test; "+5" and " 5" fail the digit test.
    if (text.size() <= digits || text.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // 2147483648 fits long long but fails here, leaving *out untouched.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    *out = static_cast<int>(value);
    return true;
}

std::string notAWholeNumber(const std::string& word) {
    return "'" + lineEcho(word) + "' is not a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX);
}

}  // namespace panel_host
