#include "quoted_words.h"

namespace panel_host {

namespace {
constexpr size_t maxWords = 32;
}

std::vector<std::string> quotedWords(const std::string& text, char quote) {
    std::vector<std::string> words;
    if (text.empty()) return words;
    words.emplace_back();
    bool quoted = false;
    bool afterSeparator = false;  // the character before ended a word or opened or closed a quote
    auto beginWord = [&words] {
        if (words.size() == maxWords) return false;
        words.emplace_back();
        return true;
    };
    for (const char c : text) {
        if (c == quote) {
            // A quote that closes right after a separator encloses nothing: an empty word.
            if (quoted && afterSeparator && !beginWord()) break;
            quoted = !quoted;
            afterSeparator = true;
            continue;
        }
        if (c == ' ' && !quoted) {
            afterSeparator = true;
            continue;
        }
        if (afterSeparator && !beginWord()) break;
        words.back() += c;
        afterSeparator = false;
    }
    return words;
}

std::string wordAt(const std::vector<std::string>& words, size_t i) { return i < words.size() ? words[i] : std::string(); }

}  // namespace panel_host
