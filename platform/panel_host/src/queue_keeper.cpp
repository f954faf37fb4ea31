/*
 * Plays the device side of a queue driven by text commands written to one slot. A write to that
 * slot is logged and parsed, then turned into a queue device and slot; the comma-separated list
 * held there is read, changed and written back. Between writes the queues live only in the device
 * store, while the object keeps the logs of received and refused texts.
 */
#include "panel_host/queue_keeper.h"

#include <algorithm>
#include <sstream>

namespace panel_host {
namespace {

constexpr int pairSplit = 4096;

struct Command {
    char verb = 0;
    int queue = 0;
    int queue2 = 0;
    int dest = 0;
};

// "<verb> <queue> <queue2> [<dest>]" with nothing left over; A, R and N need a destination
// above 0, S takes none.
bool parse(const std::string& text, Command* command) {
    std::istringstream in(text);
    std::string verb;
    if (!(in >> verb) || verb.size() != 1 || !(in >> command->queue >> command->queue2)) return false;
    command->verb = verb[0];
    if (command->verb != 'S') {
        if (command->verb != 'A' && command->verb != 'R' && command->verb != 'N') return false;
        if (!(in >> command->dest) || command->dest <= 0) return false;
    }
    std::string rest;
    return !(in >> rest);
}

// Empty items are dropped, so an empty slot gives an empty queue and "5,,7" gives 5 and 7.
std::vector<std::string> itemsOf(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty()) text += ',';
        text += item;
    }
    return text;
}

void applyCommand(const Command& command, std::vector<std::string>& queue) {
    const std::string dest = std::to_string(command.dest);
    switch (command.verb) {
    case 'A':
        if (std::find(queue.begin(), queue.end(), dest) == queue.end()) queue.push_back(dest);
        break;
    case 'R':
        queue.erase(std::remove(queue.begin(), queue.end(), dest), queue.end());
        break;
    // Puts dest second, behind the item on top: N 9 turns 7,8,9 into 7,9,8. In an empty queue it
    // becomes the first item.
    case 'N':
        if (!queue.empty() && queue.front() == dest) break;  // on top already: it stays there
        queue.erase(std::remove(queue.begin(), queue.end(), dest), queue.end());
        queue.insert(queue.begin() + std::min<size_t>(1, queue.size()), dest);
        break;
    case 'S':
        if (queue.size() >= 2) std::swap(queue[0], queue[1]);
        break;
    }
}

}  // namespace

// False leaves the write to the caller; a refused command still returns true, as the slot was the
// command slot.
bool QueueKeeperModel::onSlotWrite(DeviceContext& context, int, int slot, const std::string& text) {
    if (slot != commandSlot) return false;
    commands_.push_back(text);
    Command command;
    if (!parse(text, &command) || command.queue <= 0 || command.queue > 2 * pairSplit) {
        refused_.push_back(text);
        return true;
    }
    // Queues 1 to 4096 are slots of the first device and 4097 to 8192 slots 1 to 4096 of the
    // second: queue 4100 is slot 4 there.
    const bool second = command.queue > pairSplit;
    const int device = second ? queueDevice2_ : queueDevice1_;
    const int queueSlot = second ? command.queue - pairSplit : command.queue;
    std::string current;
    context.store().slot(device, queueSlot, &current);
    std::vector<std::string> queue = itemsOf(current);
    applyCommand(command, queue);
    // Written even when the command changed nothing, such as adding an item already queued.
    context.setSlot(device, queueSlot, joined(queue));
    return true;
}

}  // namespace panel_host
