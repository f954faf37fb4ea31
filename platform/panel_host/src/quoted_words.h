// Texts split into words as the components and their external-control links split them: the
// simulated drivers read the commands a link sends them this way. Written apart from the
// component library's tokenizer, so that a fault there cannot hide in the simulator too.
#pragma once

#include <string>
#include <vector>

namespace panel_host {

// Blanks and the quote character separate words; quoted text keeps its blanks; an empty quoted
// text ('') is an empty word. The first word begins at the first character, so a text that
// begins with a blank or a quote has an empty first word. At most 32 words: the scan stops
// where a 33rd would begin. An empty text has no words.
std::vector<std::string> quotedWords(const std::string& text, char quote = '\'');

// Word i of words, or an empty text when there are fewer.
std::string wordAt(const std::vector<std::string>& words, size_t i);

}  // namespace panel_host
