// What a simulated driver does with the requests it gets, wherever its window lives.
#include "kelm_sim_driver.h"

#include <algorithm>

#include "kelm_driver_messages.h"

namespace kelm_winmsg {

using namespace driver_messages;

std::vector<std::string> SimulatedDriver::commands() const {
    std::vector<std::string> texts;
    for (const Request& request : requests_)
        if (request.message == commandToDriver) texts.push_back(request.text);
    return texts;
}

std::string SimulatedDriver::slotText(int index) const {
    const auto slot = slots.find(index);
    if (slot != slots.end()) return slot->second;
    return slotReader ? slotReader(index) : std::string();
}

SimulatedDriver::Answer SimulatedDriver::answer(const Request& request) {
    requests_.push_back(request);
    if (onRequest) onRequest(request);
    Answer answer;
    const bool registration = !request.copyData && (request.message == registerCopyData ||
                                                    request.message == registerInterfaceLibrary);
    if (vanishOnNextRequest && !registration) {
        vanishOnNextRequest = false;
        answer.vanish = true;
        return answer;
    }
    if (request.copyData) {
        // Every block is taken; a read is answered with the slot's text, before the send returns.
        answer.result = 1;
        if (request.message == readSlot) answer.replyText = slotText(static_cast<int>(request.wParam));
        return answer;
    }
    switch (request.message) {
    case registerCopyData:
    case registerInterfaceLibrary: {
        if (request.lParam != device_) break;
        const HWND host = windowFromWord(request.wParam & 0xFFFF);
        if (std::find(hosts_.begin(), hosts_.end(), host) == hosts_.end()) hosts_.push_back(host);
        answer.announce = answersBroadcast;
        answer.result = 1;
        break;
    }
    case deregister:  // names no host; hosts that have gone are skipped when sending
        answer.result = 1;
        break;
    case askTxRx:
        answer.result = stateAnswer;
        break;
    case setTxRx:  // the pair's other driver takes the opposite part; this one answers queries so
        stateAnswer = request.wParam == stateRx ? stateRx : stateTx;
        answer.result = 1;
        break;
    default:
        break;
    }
    return answer;
}

void SimulatedDriver::sendRevertive(int index, int value, UINT message) {
    toHosts(message, 0, static_cast<LPARAM>(revertiveWord(index, value)));
}

void SimulatedDriver::sendMessage(UINT message, WPARAM wParam, LPARAM lParam) { toHosts(message, wParam, lParam); }
void SimulatedDriver::becomeTx() { toHosts(becameTx, 0, 0); }
void SimulatedDriver::becomeRx() { toHosts(becameRx, 0, 0); }
void SimulatedDriver::gone() { toHosts(driverGone, 0, 0); }

}  // namespace kelm_winmsg
