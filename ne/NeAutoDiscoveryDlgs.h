#pragma once
// NE auto-discovery, server mode only. The server searches IP ranges for NEs
// (tables 25 query, 26 add, 27 delete) and lists what it found that no NE
// is yet (28 query, 29 ignore). "NE Auto-discovery" shows both lists,
// refreshes them on a timer by merging each reply into the rows it has,
// pings one found NE per tick from the client to show whether it answers,
// and adds the checked found NEs as NEs in one go (table 31) with the
// location, access data and position asked once ("Add Auto-discovered NEs").
//
// A found NE that is already managed, or whose model no entity model knows,
// is never listed: the refresh asks the server to ignore it, whoever the
// user is (the server decides).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/icmp/PingRequest.h"
#include "core/wire/layouts/LocationRecords.h"
#include "kit/KListDialog.h"
#include "kit/KTabDialog.h"
#include "kit/TickRunner.h"

namespace ovram {

class CNeSecurityPage;
class CNePositionPage;
class CNeAutoSyncPage;

// What the found NEs are added with.
struct AutoDiscoveredNeSettings {
    std::string ftpUser;
    std::string ftpPassword;
    std::string community;
    std::uint32_t snmpVersion = 0;
    float longitude = 0;
    float latitude = 0;
    std::uint32_t autoSync = 0;
};

class CNeAutoDiscoveryDlg : public CKListDialog {
public:
    static constexpr int kRefreshTimer = 28934;
    static constexpr int kPingTimer = 28935;
    // The ignore requests of a refresh, one a tick.
    static constexpr int kIgnoreTimer = 28936;
    // Row pictures: a finished range, a found NE whose add or ignore failed.
    static constexpr int kImageFinished = 25;
    static constexpr int kImageFailed = 24;

    explicit CNeAutoDiscoveryDlg(ui::Window* parent = nullptr);

    // Reads both lists and merges them into the rows; silent: no wait
    // dialog, no failure box, a short time-out (the timer's refresh).
    int Refresh(bool silent) override;
    // Pings the found row from the client and writes its status.
    void PingRow(int row);
    // Whether ignore requests a refresh noted are still to go out.
    bool IsIgnoring() const { return ignoreRun_.IsRunning(); }

    // The engine the status column pings with (PingHost unless replaced).
    using Pinger = std::function<int(icmp::PingRequest*)>;
    static void SetPinger(Pinger pinger);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnTimerHook(int id) override;

private:
    void FillRangeRow(int row, const AutoDiscoveryCriterionRecord& r);
    int AppendRangeRow(const AutoDiscoveryCriterionRecord& r);
    void MergeRanges(std::vector<AutoDiscoveryCriterionRecord> records);
    void MergeFound(std::vector<DiscoveredNeRecord> records);
    // 0, or the driver's code (kNetDrvCancelled: the person stopped it).
    int IgnoreSilently(const std::uint8_t (&address)[4]);
    // Sends the next ignore noted; false (the run ended) when none is left.
    bool IgnoreNext();
    // The range's key from its row: from, to and model.
    AutoDiscoveryCriterionRecord RangeKey(int row) const;
    void ClearFoundImages();
    // Sends each checked found row, top to bottom: a row sent goes, a row
    // refused (send gives false) is marked failed and stays checked.
    void SendCheckedFound(const std::function<bool(int row, const std::string& address)>& send);
    void StartTimers();

    void OnAddRange();
    void OnDeleteRange();
    void OnRestartRange();
    void OnAddNes();
    void OnIgnoreNes();
    void OnPingNe();
    void OnFoundListClick();

    // The window handles what came meanwhile between two ignore requests.
    static constexpr int kIgnoreStepMs = 1;
    int refreshMs_ = 10000;
    int pingMs_ = 1000;
    int pingWaitMs_ = 500;
    CTickRunner refresh_{*this, kRefreshTimer, refreshMs_};
    CTickRunner ping_{*this, kPingTimer, pingMs_};
    // The addresses a refresh asked the server to ignore, not sent yet.
    std::vector<std::array<std::uint8_t, 4>> toIgnore_;
    CTickRunner ignoreRun_{*this, kIgnoreTimer, kIgnoreStepMs};
    // A click on a check box toggles it before the click arrives.
    bool checkToggledByClick_ = false;
};

class CAddNeAutoDiscoveryIpRangeDlg : public CKDialog {
public:
    explicit CAddNeAutoDiscoveryIpRangeDlg(ui::Window* parent = nullptr);

    // The range entered: from <= to, the model (0: any) and the community.
    const AutoDiscoveryCriterionRecord& GetRange() const { return range_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    AutoDiscoveryCriterionRecord range_{};
};

class CAddAutoDiscoveredNesDlg : public CKTabDialog {
public:
    explicit CAddAutoDiscoveredNesDlg(ui::Window* parent = nullptr);
    ~CAddAutoDiscoveredNesDlg() override;

    const AutoDiscoveredNeSettings& GetSettings() const { return settings_; }
    CNeSecurityPage& SecurityPage() { return *security_; }
    CNePositionPage& PositionPage() { return *position_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    std::uint32_t SelectedLocation() const;
    void OnLocationChanged();

    // What the security, position and auto-sync pages edit, as in the NE dialog.
    NeWireRecord record_{};
    std::unique_ptr<CNeSecurityPage> security_;
    std::unique_ptr<CNePositionPage> position_;
    std::unique_ptr<CNeAutoSyncPage> autoSync_;
    AutoDiscoveredNeSettings settings_;
};

} // namespace ovram
