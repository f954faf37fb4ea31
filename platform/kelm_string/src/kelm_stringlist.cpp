/*
 * Splits text at a separator into items, joins them back, and looks up, edits and sorts them. One
 * vector holds the items. Positions passed in are checked first: reading outside the list gives an
 * empty text, and writing there is ignored or grows the list up to a limit. Items stay exactly as
 * they were cut, with no trimming and no quoting of a separator inside them.
 */
#include "kelm_string.h"

#include <algorithm>

namespace {
// A list never grows past this many items through replaceItem or setCount: a wild index from
// a device reply must not exhaust memory.
constexpr int maxGrownCount = 65536;
}  // namespace

kelm_stringlist::kelm_stringlist(const kelm_string& text, char separator) { fromString(text, separator); }

kelm_stringlist& kelm_stringlist::fromString(const kelm_string& text, char separator) {
    std::vector<kelm_string> items;
    const std::string& whole = text.str();
    // Empty text gives no items at all, not one empty item. Otherwise n separators give n + 1
    // items, so "a," becomes "a" and "".
    if (!whole.empty()) {
        size_t start = 0;
        for (;;) {
            const size_t at = whole.find(separator, start);
            if (at == std::string::npos) {
                items.emplace_back(whole.substr(start));
                break;
            }
            items.emplace_back(whole.substr(start, at - start));
            start = at + 1;
        }
    }
    // The old items go only now: text may be one of them, and it is read through a reference until
    // the split is complete.
    items_ = std::move(items);
    return *this;
}

kelm_string kelm_stringlist::toString(char separator) const {
    std::string joined;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) joined += separator;
        joined += items_[i].str();
    }
    return kelm_string(std::move(joined));
}

const kelm_string& kelm_stringlist::operator[](int i) const {
    // Static because a reference to it is returned, which has to stay valid after the call.
    static const kelm_string empty;
    return i >= 0 && i < count() ? items_[static_cast<size_t>(i)] : empty;
}

kelm_stringlist& kelm_stringlist::operator<<(const kelm_string& item) {
    items_.push_back(item);
    return *this;
}

kelm_stringlist& kelm_stringlist::operator<<(const kelm_stringlist& items) {
    // Copy first so that list << list doubles the list instead of reading while growing.
    const std::vector<kelm_string> more = items.items_;
    items_.insert(items_.end(), more.begin(), more.end());
    return *this;
}

kelm_stringlist& kelm_stringlist::operator=(const kelm_string& text) {
    items_.assign(1, text);
    return *this;
}

int kelm_stringlist::find(const kelm_string& text, bool caseSensitive) const {
    const kelm_string wanted = caseSensitive ? text : text.lower();
    for (size_t i = 0; i < items_.size(); ++i) {
        if ((caseSensitive ? items_[i] : items_[i].lower()) == wanted) return static_cast<int>(i);
    }
    return -1;
}

int kelm_stringlist::valueCount(const kelm_string& value) const {
    return static_cast<int>(std::count(items_.begin(), items_.end(), value));
}

kelm_string kelm_stringlist::getNamedParam(const kelm_string& name) const {
    for (const kelm_string& item : items_) {
        kelm_string itemName;
        kelm_string value;
        // An item without '=' is no parameter, even when its whole text equals the name.
        if (item.find('=') < 0) continue;
        item.split('=', itemName, value);
        // The first match wins, so of "offset=3,offset=9" the value is "3".
        if (itemName == name) return value;
    }
    return kelm_string();
}

void kelm_stringlist::deleteItem(int i) {
    if (i >= 0 && i < count()) items_.erase(items_.begin() + i);
}

void kelm_stringlist::replaceItem(const kelm_string& text, int i) {
    if (i < 0 || i >= maxGrownCount) return;
    if (i >= count()) items_.resize(static_cast<size_t>(i) + 1);
    items_[static_cast<size_t>(i)] = text;
}

void kelm_stringlist::setCount(int n, const kelm_string& fill) {
    // The upper bound rises to the present count, so a list that already holds 70000 items is not
    // cut when n is 80000. A negative n empties the list.
    items_.resize(static_cast<size_t>(std::clamp(n, 0, std::max(maxGrownCount, count()))), fill);
}

void kelm_stringlist::sort(bool numeric) {
    if (!numeric) {
        std::stable_sort(items_.begin(), items_.end());
        return;
    }
    std::stable_sort(items_.begin(), items_.end(), [](const kelm_string& a, const kelm_string& b) {
        const int na = a.toInt();
        const int nb = b.toInt();
        // Equal numbers fall back to text order, so "07" comes before "7". Text without a number
        // reads as 0 and sorts among the zeros.
        return na != nb ? na < nb : a < b;
    });
}
