#pragma once
// What the application object keeps behind its header: the drivers and the
// hosts they report to, the keep-alive worker and the beep thread. Included
// by the application's own files only.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "app/BeepThread.h"
#include "app/ManagerApp.h"
#include "comm/DataStoreBridge.h"
#include "comm/NetDrv.h"
#include "kit/CommWaitDlg.h"
#include "snmp/SnmpDataStoreHost.h"

namespace ovram {

// Sends the answer to the server's keep-alive on a thread of its own. The
// keep-alive arrives in the dispatcher, which may run inside a transaction
// that holds the driver mutex; the worker waits for the mutex instead.
class CKeepAliveWorker {
public:
    CKeepAliveWorker() = default;
    ~CKeepAliveWorker();
    CKeepAliveWorker(const CKeepAliveWorker&) = delete;
    CKeepAliveWorker& operator=(const CKeepAliveWorker&) = delete;

    // One answer is owed on the driver's connection `generation`, the one
    // the server's ping came on; it is dropped when that connection (or the
    // driver) is gone by the time the worker gets to it.
    void Post(std::weak_ptr<comm::CNetDrv> driver, std::uint64_t generation);
    // Ends the thread and drops what is queued; answers owed later are
    // refused until Open: nothing follows a log-off.
    void Stop();
    void Open();
    int Sent() const { return sent_.load(); }

private:
    struct Owed {
        std::weak_ptr<comm::CNetDrv> driver;
        std::uint64_t generation = 0;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    std::deque<Owed> owed_;
    bool quit_ = false;
    bool closed_ = false;
    std::atomic<int> sent_{0};
};

struct CManagerApp::Impl {
    explicit Impl(CManagerApp& app) : bridge(app) {}

    // The driver a worker thread may use: a shared copy keeps it alive until
    // that thread is done with it.
    std::shared_ptr<comm::CNetDrv> CurrentDriverShared()
    {
        std::lock_guard<std::mutex> lock(driverMutex);
        return driver;
    }

    comm::CNetDrv nullDriver;
    std::mutex driverMutex;
    std::shared_ptr<comm::CNetDrv> driver; // null: the null driver is current
    comm::CDataStoreBridge bridge;
    // Made with the direct-control driver (it reads the configuration file of
    // the working directory in use then) and kept for the program's life.
    std::unique_ptr<snmp::drv::CDataStoreSnmpHost> snmpHost;
    CNetDrvUi netDrvUi;
    CKeepAliveWorker keepAlive;
    std::unique_ptr<CBeepThread> beep;
    // The first start's reading of the definition files (see
    // FinishDefinitionLoading): asked for by InitInstance, made ready by
    // LoadSettings (pending), started once the login dialog is drawn, its
    // result and message kept for the wait.
    bool loadDefinitionsBehind = false;
    bool definitionsPending = false;
    std::thread definitionLoader;
    int definitionsLoaded = 1;
    std::string definitionsMissing;
    // The program's run (InitInstance) has a PDU log window, which its
    // ExitInstance destroys; made once the login dialog is drawn.
    bool pduLogWindow = false;
};

} // namespace ovram
