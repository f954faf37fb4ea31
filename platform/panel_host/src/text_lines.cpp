#include "panel_host/text_lines.h"

namespace panel_host {

namespace {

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

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr size_t echoedCharacters = 200;

}  // namespace

bool TextLines::next(std::string* line) {
    if (!readLine(in_, line)) return false;
    // The mark holds no line end, so it is always the start of the first line.
    if (number_ == 0 && std::string_view(*line).substr(0, byteOrderMark.size()) == byteOrderMark)
        line->erase(0, byteOrderMark.size());
    ++number_;
    return true;
}

std::string nulByteFault(std::string_view line) {
    const size_t at = line.find('\0');
    if (at == std::string_view::npos) return {};
    return "a NUL byte at character " + std::to_string(at + 1) + ", where a component's text would end";
}

std::string lineEcho(std::string_view text) {
    size_t shown = text.size();
    if (shown > echoedCharacters) {
        shown = echoedCharacters;
        // Never half a UTF-8 character: its continuation bytes go with it.
        while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) --shown;
    }
    std::string echo;
    echo.reserve(shown + 40);
    for (char c : text.substr(0, shown)) {
        if (c == '\0') echo += "\\0";
        else echo += c;
    }
    if (shown < text.size()) echo += "... (" + std::to_string(text.size()) + " characters in all)";
    return echo;
}

}  // namespace panel_host
