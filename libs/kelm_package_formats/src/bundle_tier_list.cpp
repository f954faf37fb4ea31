#include "kelm_package_formats.h"

#include "kelm_router_formats.h"

int BundleTierList::item(int position) const { return packageListItem(text_, position); }

int BundleTierList::level(int levelNumber) const { return levelNumber >= 1 ? item(levelNumber - 1) : 0; }

bool BundleTierList::usesPtiDevice(int device) const {
    return device > 0 && (item(ptiDeviceItem1) == device || item(ptiDeviceItem2) == device);
}
