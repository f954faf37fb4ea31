#include "qvradiopel/file_path.h"

#include <wx/strconv.h>

#include <cstdint>
#include <cstdlib>

namespace qvradiopel {

namespace {

// The length of the well-formed UTF-8 sequence that starts at bytes[at]; 0 when none does (a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate, or beyond U+10FFFF).
std::size_t sequenceLength(const std::string& bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    static const std::uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

wxMBConv& PathConversion()
{
    // UTF-8, every byte that is no UTF-8 kept as a private-use character, and back.
    static wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}

wxString PathFromBytes(const std::string& bytes)
{
    return wxString(bytes.data(), PathConversion(), bytes.size());
}

std::string PathBytes(const wxString& path)
{
    const wxScopedCharBuffer bytes = path.mb_str(PathConversion());
    return std::string(bytes.data(), bytes.length());
}

wxString EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? PathFromBytes(value) : wxString();
}

wxString ShownPath(const wxString& path)
{
    return ShownBytes(PathBytes(path));
}

wxString ShownBytes(const std::string& bytes, std::size_t maxCharacters)
{
    wxString shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < bytes.size() && characters < maxCharacters; ++characters) {
        const std::size_t length = sequenceLength(bytes, at);
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (length == 0 || (length == 1 && isControl(byte))) {
            shown += wxString::Format("\\x%02X", static_cast<unsigned>(byte));
            ++at;
        } else {
            shown += wxString::FromUTF8(bytes.data() + at, length);
            at += length;
        }
    }
    return shown;
}

std::size_t CharacterCount(const std::string& bytes)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < bytes.size(); ++characters) {
        const std::size_t length = sequenceLength(bytes, at);
        at += length == 0 ? 1 : length;
    }
    return characters;
}

}  // namespace qvradiopel
