#pragma once
// CSnmpNetDrv: the communication driver of direct-control mode. It answers
// the same client requests as the server driver, from one NE over SNMP: its
// send step turns each request into SNMP requests through the request
// builders, walks NE tables one GetNext at a time and translates the answers
// back into reply records. It also polls the NE's current alarms while the
// user interface is idle and listens for the NE's traps.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "comm/NetDrv.h"
#include "core/icmp/PingHost.h"
#include "snmp/SnmpAgentLink.h"
#include "snmp/SnmpAlarmPoll.h"
#include "snmp/SnmpDrvHost.h"

namespace ovram::snmp {

// Declared with their limits in core/Settings.def.
struct SnmpDriverSettings {
    uint32_t snmpWaitMs = SettingDefault<uint32_t>(Setting::SnmpWait);
    uint32_t snmpRetry = SettingDefault<uint32_t>(Setting::SnmpRetry);
    int trapPort = SettingDefault<int>(Setting::SnmpTrapPort);
    drv::PollSettings poll;
};

// Reads the driver's settings from the configuration file, each as
// core/Settings.def declares it (the same reading as the client's options).
SnmpDriverSettings ReadSnmpDriverSettings(const char* iniFile);

class CSnmpNetDrv : public comm::CNetDrv {
public:
    CSnmpNetDrv(drv::ISnmpDrvHost& host, SnmpDriverSettings settings);
    ~CSnmpNetDrv() override;

    // For tests and other engines; the defaults are the ICMP engine and the
    // manager layer.
    void SetPingEngine(icmp::IPingEngine* engine) { ping_ = engine ? engine : &icmp::DefaultPingEngine(); }
    void SetAgentLink(std::unique_ptr<drv::ISnmpAgentLink> link) { link_ = std::move(link); }

    [[nodiscard]] int EmsInit(int32_t timeoutMs, uint8_t retries) override;
    int EmsShutdown() override;
    int CanRequest() const override;

    // The PDU-log hook: nothing for the poll thread's own requests.
    virtual void LogSnmpPdu(uint32_t threadId, uint8_t pduType, const drv::BindingList& list,
                            int32_t errorStatus, int32_t errorIndex);
    // Recounts the application's five alarm counts from the NE's equipment tree.
    virtual void SummarizeNeAlarms();
    // Exchanges of several SNMP requests for one client request. This driver
    // has none of its own: kNetDrvParseFailed says "not such a request".
    [[nodiscard]] virtual int BuildMultiStepRequest(int32_t& state, EmsMsg* request, EmsMsg* reply,
                                                    drv::BindingList& list, uint8_t& pduType,
                                                    uint32_t& errorTolerated);
    [[nodiscard]] virtual int TranslateMultiStepReply(int32_t& state, const drv::BindingList& list, EmsMsg* request,
                                                      EmsMsg* reply, int32_t errorStatus, int32_t errorIndex);

    bool PollSuspended() const { return pollSuspended_.load(); }
    bool PollThreadRunning() const { return pollRunning_.load(); }
    bool TrapThreadRunning() const { return trapRunning_.load(); }
    uint32_t LastPolledEntity() const { return lastPolledEntity_.load(); }
    // The NE's host answers the echo but its agent let the last request go
    // unanswered.
    bool NeSilent() const { return neSilent_.load(); }
    // A poll while the NE is silent is given this long: less than the second
    // a dialog's request waits for a running transaction, so the poll never
    // keeps a dialog's read from going out.
    static constexpr int32_t kSilentPollMs = 900;

protected:
    void AgentRoutine_Connect(comm::NetDrvRequest* slot) override;
    void AgentRoutine_Disconnect(comm::NetDrvRequest* slot) override;
    void AgentRoutine_Send(comm::NetDrvRequest* slot) override;

private:
    void PollRoutine();
    void TrapRoutine();
    uint32_t NeAddress() const;
    bool SleepUnlessQuit(uint32_t ms);

    drv::ISnmpDrvHost& host_;
    SnmpDriverSettings settings_;
    icmp::IPingEngine* ping_;
    std::unique_ptr<drv::ISnmpAgentLink> link_;

    std::thread pollThread_;
    std::thread trapThread_;
    std::atomic<bool> pollRunning_{false};
    std::atomic<bool> trapRunning_{false};
    std::atomic<bool> pollSuspended_{false};
    std::atomic<bool> quit_{false};
    std::atomic<uint32_t> pollThreadId_{0};
    std::atomic<uint32_t> lastPolledEntity_{0};
    std::atomic<bool> neSilent_{false};
    // The NE as the last connect step saw it, for the poll and trap threads
    // (the peer fields belong to EmsConnect and the agent thread).
    std::atomic<uint32_t> neAddress_{0};
    std::atomic<uint16_t> nePort_{161};
    mutable std::mutex wakeMutex_;
    mutable std::condition_variable wake_;
    mutable bool resumed_ = false;
};

} // namespace ovram::snmp
