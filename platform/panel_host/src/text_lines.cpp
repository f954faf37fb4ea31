#include "panel_host/text_lines.h"

namespace panel_host {

bool readLine(std::istream& in, std::string* line) {
    line->clear();
    std::streambuf* text = in.rdbuf();
    if (!in.good() || !text) {
        in.setstate(std::ios::failbit);
        return false;
    }
    using Traits = std::istream::traits_type;
    for (Traits::int_type c = text->sbumpc();; c = text->sbumpc()) {
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(line->empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            return !line->empty();
        }
        if (c == '\n') return true;
        if (c == '\r') {
            if (Traits::eq_int_type(text->sgetc(), '\n')) text->sbumpc();
            return true;
        }
        line->push_back(Traits::to_char_type(c));
    }
}

}  // namespace panel_host
