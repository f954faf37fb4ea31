/*
 * Applies an edit such as +3 or -3, written to a slot, to the comma-separated list of numbers the
 * store holds for that slot. The list is split, changed and written back whole; text that is no
 * such edit leaves it alone.
 */
#include "panel_host/mix_owner.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace panel_host {
namespace {

// The decimal source after the edit's sign; 0 when the rest is not a plain positive number.
int editedSource(const std::string& text) {
    // At most nine digits follow the sign, so std::stoi cannot overflow a 32-bit int.
    if (text.size() < 2 || text.size() > 10) return 0;
    if (!std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stoi(text.substr(1));
}

// Empty items are dropped, so "3,,5" gives 3 and 5.
std::vector<std::string> members(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ",") + item;
    return out;
}

}  // namespace

bool MixOwnerModel::onSlotWrite(DeviceContext& context, int device, int slot, const std::string& text) {
    const int source = editedSource(text);
    // editedSource does not look at the first character, so the sign is checked here: "12" yields
    // source 2 but is no edit. Empty text yields 0 and never reaches text[0].
    if (source <= 0 || (text[0] != '+' && text[0] != '-')) return true;
    std::string list;
    context.store().slot(device, slot, &list);
    std::vector<std::string> items = members(list);
    // Written back from the number, so "+007" matches a stored 7.
    const std::string member = std::to_string(source);
    const auto found = std::find(items.begin(), items.end(), member);
    if (text[0] == '+' && found == items.end()) items.push_back(member);
    if (text[0] == '-') items.erase(std::remove(items.begin(), items.end(), member), items.end());
    context.setSlot(device, slot, joined(items));
    return true;
}

}  // namespace panel_host
