#pragma once
// What the communication drivers ask of the layers above them. The drivers
// never include the window layer or the data store's application object: the
// application hands them implementations of these small interfaces.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/wire/EmsMsg.h"

namespace ovram::comm {

class CNetDrv;

// The data store's dispatcher (CManagerApp::ApplyServerNotification): applies
// one received message and sets its applied mark. Called on driver threads.
class INotificationSink {
public:
    virtual ~INotificationSink() = default;
    virtual void ApplyServerNotification(EmsMsg* msg) = 0;
    // The listener's socket dropped `count` notification datagrams; the
    // driver asks the server for the alarm states again.
    virtual void NotificationsLost(uint32_t count) { (void)count; }
};

// The PDU log window (CPduLogDlg::LogEmsPdu). The bytes are lent for the call.
class IPduLogSink {
public:
    virtual ~IPduLogSink() = default;
    virtual int LogEmsPdu(const uint8_t* pdu, std::size_t length, int direction, int replace) = 0;
    // One line of the driver's own between the PDUs (what was lost).
    virtual void LogNote(const std::string& text) { (void)text; }
};

// One running transaction, as the wait dialog over it sees it.
class INetDrvTransaction {
public:
    virtual ~INetDrvTransaction() = default;
    // True once the driver has finished the request (answered, failed or cancelled).
    [[nodiscard]] virtual bool IsDone() const = 0;
    // Ends the request with kNetDrvCancelled; no failure box follows.
    virtual void Cancel() = 0;
    // Runs `wake` once the request is done (at once when it is), on the
    // thread that finished it: a wait on another thread ends then instead of
    // at its next look.
    virtual void WhenDone(std::function<void()> wake) { (void)wake; }
};

// The wait dialog a caller shows over its own request: run on the calling
// thread while the request runs on a request thread.
class IRequestWait {
public:
    virtual ~IRequestWait() = default;
    // Returns once the transaction is done, or after cancelling it.
    virtual void Wait(INetDrvTransaction& transaction) = 0;
};

// What a transaction shows the person at the screen.
class INetDrvUi {
public:
    virtual ~INetDrvUi() = default;
    // The program's message dialog (failure boxes).
    virtual void ShowMessageDialog(const std::string& text) = 0;
    // Runs the modal wait dialog over `driver` until the request is done or
    // the person presses Stop (which calls driver.CancelCurrent()).
    virtual void RunWaitDialog(CNetDrv& driver) = 0;
};

} // namespace ovram::comm
