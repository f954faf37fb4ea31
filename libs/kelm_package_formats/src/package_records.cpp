/*
 * Turns the '|' separated slot texts into fields and back. Reading is lenient, with absent fields
 * coming out empty or 0; writing a title record first cleans its fields and then cuts them to the
 * slot's size.
 */
#include "kelm_package_formats.h"

#include "kelm_script_helper.h"

PackageTitleRecord::PackageTitleRecord(const kelm_string& text) : items_(text, '|') {}

const kelm_string& PackageTitleRecord::item(int position) const {
    // Static because item returns a reference, which must outlive the call.
    static const kelm_string none;
    return position >= 0 && position < itemCount ? items_[position] : none;
}

kelm_string PackageTitleRecord::endDateWithBlanks() const {
    kelm_string date = endDate();
    return date.replace('-', ' ');
}

kelm_string apostrophesToBackquotes(const kelm_string& text) {
    kelm_string clean = text;
    return clean.replace('\'', '`');
}

kelm_string PackageTitleRecord::cleanField(const kelm_string& text) {
    kelm_string clean = apostrophesToBackquotes(text);
    return clean.replace('|', '/');
}

kelm_string PackageTitleRecord::compose(const kelm_stringlist& fields) {
    kelm_stringlist clean;
    // Starts at 7 for the separators between eight fields; field lengths are added in bytes after
    // cleaning.
    int length = itemCount - 1;
    for (int i = 0; i < itemCount; ++i) {
        clean << cleanField(fields[i]);
        length += clean[i].length();
    }
    while (length > maxLength) {
        int longest = 0;
        for (int i = 1; i < itemCount; ++i) {
            // A strict comparison, so of two equally long fields the earlier one is cut.
            if (clean[i].length() > clean[longest].length()) {
                longest = i;
            }
        }
        // At a whole character: a few bytes more may go than the limit asks.
        const kelm_string shorter = clean[longest].truncatedToBytes(clean[longest].length() - (length - maxLength));
        // Subtracts what really went, which can exceed the excess: 240 bytes of two-byte
        // characters that are 13 over drop to 226, not 227.
        length -= clean[longest].length() - shorter.length();
        clean.replaceItem(shorter, longest);
    }
    return clean.toString('|');
}

kelm_string SourceFormatRecord::compose(const kelm_string& standard, const kelm_string& aspect) {
    return kelm_string("%1|%2").arg(standard).arg(aspect);
}

SourceFormatRecord::SourceFormatRecord(const kelm_string& text) { text.split('|', standard_, aspect_); }

kelm_string SourceFormatRecord::aspectName(int aspect) {
    static const char* const names[] = {"12F12", "14L12", "16L12", "12F16", "14P16", "16F16"};
    // Codes start at 1 and the table at 0, so code 3 gives names[2], "16L12"; the range test keeps
    // other codes from indexing outside the table.
    return aspect >= 1 && aspect <= 6 ? kelm_string(names[aspect - 1]) : kelm_string();
}

int VeskDirectoryRecord::todayDevice(const kelm_string& text) {
    const int todayOffset = 280;
    // The second item is the one used: "12|306|7" gives 306 - 280 = 26.
    const kelm_string number = kelm_stringlist(text, '|')[1];
    const std::optional<int> device = boundedDifference(number.toInt(), todayOffset);
    if (!device) {
        kelm_script_helper::debug("VeskDirectoryRecord: '%1' names no infodriver of the day\n", number);
    }
    return device.value_or(0);
}
