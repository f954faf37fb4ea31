/*
 * Reads and edits comma lists in which an item's position gives its meaning. BundleTierList looks
 * items up in its text on each call, while PackageLevels holds separate items and takes no level
 * until reset has run.
 */
#include "kelm_package_formats.h"

#include "kelm_router_formats.h"

int BundleTierList::item(int position) const { return packageListItem(text_, position); }

// The check comes before the subtraction, so even the lowest int cannot overflow.
int BundleTierList::level(int levelNumber) const { return levelNumber >= 1 ? item(levelNumber - 1) : 0; }

bool BundleTierList::usesPtiDevice(int device) const {
    // Unset items read as 0, so without the first test device 0 would match a short list.
    return device > 0 && (item(ptiDeviceItem1) == device || item(ptiDeviceItem2) == device);
}

kelm_string PackageLevels::emptyText() {
    PackageLevels empty;
    empty.reset();
    return empty.text();
}

void PackageLevels::reset() {
    items_.clear();
    items_.setCount(itemCount, "0");
}

bool PackageLevels::setLevel(int level, const kelm_string& indexText) {
    if (!isLoaded() || level < 1 || level > itemCount) {
        return false;
    }
    items_.replaceItem(indexText, level - 1);
    return true;
}

bool LevelIndexEvent::parse(const kelm_string& value, LevelIndexEvent& out) {
    if (value.find(',') < 0) {
        return false;
    }
    kelm_string level;
    // The index text is stored before the level is checked, so out counts only after true.
    value.split(',', level, out.indexText);
    // Only a plain whole number names a level ("3", not "3x" or " 3").
    if (level.isEmpty() || kelm_string(level.toInt()) != level) {
        return false;
    }
    out.level = level.toInt();
    return true;
}

int DevicePanelMap::deviceIndex(const kelm_string& keyValues, const kelm_string& deviceIndexes, int value) {
    const int position = kelm_stringlist(keyValues, ',').find(kelm_string(value));
    return position < 0 ? 0 : kelm_stringlist(deviceIndexes, ',')[position].toInt();
}
