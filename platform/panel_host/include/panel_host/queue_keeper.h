// The clean-feed queue keeper, as a device model. A queue is the text of one slot of a pair of
// queue infodrivers: a comma list of router destinations, the top first (queue numbers 1 to 4096
// on the first device at the number, 4097 to 8192 on the second at the number less 4096).
// Components ask for changes by writing a command to slot 20 of the queue control infodriver:
//
//     A <queue> <queue2> <dest>   add dest at the end (once)
//     R <queue> <queue2> <dest>   take dest out
//     N <queue> <queue2> <dest>   make dest the next after the top (the top of an empty queue;
//                                 a dest on top stays there)
//     S <queue> <queue2>          exchange the top and the next
//
// The keeper works on the queue of the first number; the second number travels along and is
// kept in the command log only. Every command that names a queue of the pair rewrites that
// queue's slot, also when nothing changed, as the real keeper answers every command; a command
// it cannot read, or one for a queue outside 1 to 8192, is refused and changes nothing.
//
//     auto keeper = std::make_shared<QueueKeeperModel>(40, 41);
//     host.attachModel(60, keeper, QueueKeeperModel::commandSlot);
#pragma once

#include "panel_host/devices.h"

#include <string>
#include <vector>

namespace panel_host {

class QueueKeeperModel : public DeviceModel {
public:
    static constexpr int commandSlot = 20;

    QueueKeeperModel(int queueDevice1, int queueDevice2)
        : queueDevice1_(queueDevice1), queueDevice2_(queueDevice2) {}

    bool onSlotWrite(DeviceContext& context, int device, int slot, const std::string& text) override;

    // Every command text written to the command slot, in order, and those the keeper refused.
    const std::vector<std::string>& commands() const { return commands_; }
    const std::vector<std::string>& refused() const { return refused_; }

private:
    int queueDevice1_;
    int queueDevice2_;
    std::vector<std::string> commands_;
    std::vector<std::string> refused_;
};

}  // namespace panel_host
