#include "kelm_package_formats.h"

PackageTitleRecord::PackageTitleRecord(const kelm_string& text) : items_(text, '|') {}

const kelm_string& PackageTitleRecord::item(int position) const {
    static const kelm_string none;
    return position >= 0 && position < itemCount ? items_[position] : none;
}

kelm_string PackageTitleRecord::endDateWithBlanks() const {
    kelm_string date = endDate();
    return date.replace('-', ' ');
}

SourceFormatRecord::SourceFormatRecord(const kelm_string& text) { text.split('|', standard_, aspect_); }

kelm_string SourceFormatRecord::aspectName(int aspect) {
    static const char* const names[] = {"12F12", "14L12", "16L12", "12F16", "14P16", "16F16"};
    return aspect >= 1 && aspect <= 6 ? kelm_string(names[aspect - 1]) : kelm_string();
}

int VeskDirectoryRecord::todayDevice(const kelm_string& text) {
    const int todayOffset = 280;
    return kelm_stringlist(text, '|')[1].toInt() - todayOffset;
}
