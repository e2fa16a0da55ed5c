#pragma once
// The IP traffic profiles a PVC names: downstream priority queue, the line
// board's downstream and upstream rate limits and whether downstream
// broadcasts are forwarded. CXdslIpTrafficProfileDlg shows, adds or
// modifies one (see XdslProfileDlg.h); a change to "drop" is first put to
// the NE's check, which refuses it while DHCP or PPPoE channels use the
// profile. CXdslIpTrafficProfileListPage is the "IP Traffic" page of the
// VLAN profile list.

#include <string>
#include <vector>

#include "core/wire/layouts/ProfileRecords.h"
#include "xdsl/XdslProfileDlg.h"
#include "xdsl/XdslProfilePage.h"

namespace ovram {

inline constexpr std::uint32_t kIpRateStep = 32;
inline constexpr std::uint32_t kIpRateMin = 32;
inline constexpr std::uint32_t kIpRateMax = 29984;
inline constexpr std::uint32_t kBroadcastDrop = 2;
inline constexpr std::uint32_t kBroadcastForward = 3;

// The downstream rate after a spin click of `steps`: rounded down to the
// step, moved, and wrapped past either end.
std::uint32_t SpinIpRate(std::uint32_t kbps, int steps);
// The rate once its edit is left: rounded down to the step, within the limits.
std::uint32_t SettleIpRate(std::uint32_t kbps);

// What the dialog shows of a record: the queue and upstream codes (their
// lists' indexes), the rate and the broadcast code, each as read.
struct IpTrafficForm {
    int queue = 0;          // 0 low .. 3 highest
    std::uint32_t rate = kIpRateMin;
    int upstream = 0;       // 0 no limit, 1 32 .. 7 768 kbps
    std::uint32_t broadcast = kBroadcastForward;
};
IpTrafficForm LoadIpTrafficForm(const IpTrafficProfileRecord& r);

class CXdslIpTrafficProfileDlg : public CXdslProfileDlg<IpTrafficProfileRecord> {
public:
    explicit CXdslIpTrafficProfileDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnRateSpin(int steps);
    void OnRateLeft();
    void HoldOkWhileUnchecked();

    IpTrafficForm form_;
    std::uint32_t shownRate_ = 0;
};

struct IpTrafficKind : profile_page::EveryRecord {
    using Record = IpTrafficProfileRecord;
    using Dialog = CXdslIpTrafficProfileDlg;
    static const int kPage;
    static constexpr PrivilegeFunction kFunction = PrivilegeFunction::IpTrafficProfiles;
    static const int kColumns;
    static const ProfileTables kTables;
    static constexpr const char* kExportStem = "xDslIpProf";
    static constexpr const char* kTitle = "xDSL IP Traffic Profile";
    // Name, queue, downstream rate, upstream rate, and the queue and upstream codes (hidden).
    static std::vector<std::string> RowTexts(const Record& r);
    static std::vector<ListColumn<Record>> Columns();
};

class CXdslIpTrafficProfileListPage : public CXdslProfilePage<IpTrafficKind> {};

} // namespace ovram
