// The external-control link: one per driver an automatic works with. It talks to the driver
// through a hidden message-only window of its own. Revertives and commands from the driver are
// queued when they arrive and handed to the automatic later, from a message the link posts to
// itself, so the automatic never runs inside a driver's send; TX/RX and "driver gone" are
// handled at once.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "kelm_winmsg.h"
#include "zdCheck.h"

// What the link reports to its automatic. The slot order is part of the contract; there is no
// virtual destructor on purpose (the link never owns its callback).
class IzdRemoteDriveCallback {
public:
    virtual void zdeConnected(int device);
    virtual void zdeDisconnected(int device);
    virtual void ExtHostRevertive(int device, int index, int info, std::string text);
    // true: the automatic has dealt with the command; false: it goes back to the driver unchanged.
    virtual bool ExtHostCommand(int device, int index, int value, std::string text, int flag);
    // state: 0 unknown, 1 RX, 2 TX.
    virtual void zdeTxRxState(int device, int state);

protected:
    ~IzdRemoteDriveCallback() = default;
};

struct MessageRecord {
    std::int32_t message;
    std::int32_t wparam;
    std::int32_t lparam;
    std::string text;
};

class zdRemoteDrive : public zdCheck {
public:
    zdRemoteDrive(IzdRemoteDriveCallback* callback, const char* name);
    ~zdRemoteDrive() override;
    zdRemoteDrive(const zdRemoteDrive&) = delete;
    zdRemoteDrive& operator=(const zdRemoteDrive&) = delete;

    // kind 'I' finds an infodriver, 'R' a router driver; any other kind broadcasts the
    // registration and waits for the driver to announce itself. mode 1 copy data, 2 the
    // interface library. Returns true when no driver window is known.
    bool connectDriver(char kind, int device, int mode);
    bool disconnectDriver();
    void readSlot(int index, int* value, std::string* content);
    void routeCrosspoint(int device, int destination, int source, const char* mask, int flag);
    void sendCommand(const char* text);
    // type 1 RX, 2 TX (force: TX forced).
    void setTxRx(int type, bool force);

    int copyDataSend(HWND ownWindow, HWND target, int message, int wparam, char* buffer, int replySize);
    void copyDataReceive(HWND ownWindow, int senderWindow, const COPYDATASTRUCT* block);

    HWND ownWindow() const { return ownWindow_; }
    HWND driverWindow() const { return driverWindow_; }
    int sendingMode() const { return sendingMode_; }
    int device() const { return device_; }
    int txRxState() const { return txRxState_; }
    int workstation() const { return workstation_; }
    size_t queuedCount() const { return queue_.size(); }

private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void queue(UINT message, WPARAM wParam, LPARAM lParam, const char* text);
    void drainQueue();
    void dispatch(const MessageRecord& record);
    void sendText(const char* text);
    void reportTxRx(int state);

    IzdRemoteDriveCallback* callback_;
    HWND driverWindow_ = 0;
    HWND ownWindow_ = 0;
    int sendingMode_ = 0;
    int device_ = 0;
    int txRxState_ = 0;
    int workstation_ = 0;
    std::deque<MessageRecord> queue_;
    // The text of the copy-data block being handed to the own window: where drivers live in
    // other processes, the only text pointer a driver message may carry.
    const char* deliveringText_ = nullptr;
};
