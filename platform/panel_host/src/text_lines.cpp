#include "panel_host/text_lines.h"

#include <cerrno>
#include <system_error>
#ifdef _WIN32
#include <fstream>
#else
#include "kelm_win32_file.h"

#include <ext/stdio_filebuf.h>
#include <unistd.h>
#endif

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
    // The buffer is read here, not through the stream, so what a failing buffer throws (a file
    // buffer does, on a read error) is caught here, as the stream's own reads catch it.
    try {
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
    } catch (...) {
        line->clear();
    }
    in.setstate(std::ios::badbit);
    return false;
}

// The system's words for the failure the last call left in errno.
std::string systemReason(int error, const char* fallback) {
    return error != 0 ? std::generic_category().message(error) : fallback;
}

// The whole of what in holds, or false with the reason of the read that failed (and no text).
bool readWhole(std::istream& in, std::string* text, std::string* reason) {
    // A file buffer throws on a failed read; the stream catches it and, asked to, throws it on
    // with the system's error code.
    errno = 0;
    in.exceptions(std::ios::badbit);
    try {
        char chunk[4096];
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text->append(chunk, static_cast<size_t>(in.gcount()));
        if (!in.bad()) return true;
        *reason = "a read failed";
    } catch (const std::system_error& failure) {
        const std::error_code code = failure.code();
        *reason = code.category() == std::iostream_category() ? systemReason(errno, "a read failed") : code.message();
    } catch (const std::exception&) {
        *reason = systemReason(errno, "a read failed");
    }
    text->clear();
    return false;
}

constexpr const char* notRegular = "not a regular file";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr size_t echoedCharacters = 200;

}  // namespace

bool readTextFile(const std::filesystem::path& file, std::string* text, std::string* reason) {
    text->clear();
    reason->clear();
#ifdef _WIN32
    // No pipe takes a file's place here between the look and the open.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        *reason = ec ? ec.message() : notRegular;
        return false;
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *reason = systemReason(errno, "it cannot be opened");
        return false;
    }
#else
    const kelm_win32::OpenedFile opened = kelm_win32::openRegularFile(file.c_str());
    if (opened.notRegular) {
        *reason = notRegular;
        return false;
    }
    if (opened.descriptor < 0) {
        *reason = systemReason(opened.error, "it cannot be opened");
        return false;
    }
    // A file buffer as the file stream's own, reading the descriptor opened (and closing it).
    __gnu_cxx::stdio_filebuf<char> buffer(opened.descriptor, std::ios::in | std::ios::binary);
    if (!buffer.is_open()) {
        close(opened.descriptor);
        *reason = "it cannot be opened";
        return false;
    }
    std::istream in(&buffer);
#endif
    return readWhole(in, text, reason);
}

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
