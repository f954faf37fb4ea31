/*
 * Converts file paths between wxString and raw bytes, and renders bytes as readable text.
 * PathFromBytes and PathBytes share one conversion, so a path that is not valid UTF-8 survives the
 * round trip. ShownBytes and CharacterCount both step through their input with sequenceLength, so
 * they agree on what one character is.
 */
#include "qvradiopel/file_path.h"

#include "kelm_utf8.h"

#include <wx/strconv.h>

#include <cstdlib>

namespace qvradiopel {

namespace {

// The length of the well-formed UTF-8 sequence that starts at bytes[at]; 0 when none does.
std::size_t sequenceLength(const std::string& bytes, std::size_t at)
{
    return kelm_utf8::characterLength(bytes.data(), bytes.size(), at);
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
    // Going back to bytes first turns private-use characters into the bytes they came from, which
    // ShownBytes can then escape.
    return ShownBytes(PathBytes(path));
}

wxString ShownBytes(const std::string& bytes, std::size_t maxCharacters)
{
    wxString shown;
    std::size_t characters = 0;
    // The limit counts input characters, so an escape that prints four characters counts as one.
    // The bytes 61 0A FF are shown as a\x0A\xFF and count as 3.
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
        // A malformed byte counts as one character and moves one byte on, which keeps the loop
        // advancing.
        at += length == 0 ? 1 : length;
    }
    return characters;
}

}  // namespace qvradiopel
