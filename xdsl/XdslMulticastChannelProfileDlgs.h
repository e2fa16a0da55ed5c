#pragma once
// The multicast channel profiles: one multicast stream an NE may deliver to
// its line ports (id, name, group address, priority queue, downstream
// rate), keyed by its id. CXdslMulticastChannelProfileDlg shows, adds or
// modifies one (as XdslProfileDlg.h describes, the id in place of the
// name); CXdslMulticastChannelProfileListPage is the "Multicast Channel"
// page of the VLAN profile list.
//
// A channel's group address must lie in one of the ranges of the
// configuration file ([DIALOG] MULTICASTIPRANGECOUNT and MULTICASTIPRANGE1
// ...: "first,last"); with none configured, the range declared there.

#include <string>
#include <vector>

#include "core/IniFile.h"
#include "core/wire/layouts/ProfileRecords.h"
#include "xdsl/XdslProfileDlg.h"
#include "xdsl/XdslProfilePage.h"

namespace ovram {

inline constexpr int kMcastChannelIdMin = 1;
inline constexpr int kMcastChannelIdMax = 800;

// The group address ranges of the configuration file `file`: each range
// "first,last" (a missing or malformed one is 0.0.0.0 to 0.0.0.0, a
// descending pair swapped), or the default range when none is configured.
std::vector<IpRange> MulticastAddressRanges(const std::string& file);
// Whether `address` lies inside at least one of `ranges`.
bool InMulticastRanges(const IpAddr& address, const std::vector<IpRange>& ranges);

// What the dialog shows of a record besides its name.
struct McastChannelForm {
    int id = kMcastChannelIdMin;
    std::uint8_t address[4] = {};
    int queue = 0;          // 0 low .. 3 highest
    std::uint32_t rate = 32;
};
McastChannelForm LoadMcastChannelForm(const McastChannelProfileRecord& r);

class CXdslMulticastChannelProfileDlg : public CXdslProfileDlg<McastChannelProfileRecord> {
public:
    explicit CXdslMulticastChannelProfileDlg(ui::Window* parent = nullptr);
    // The ranges the dialog checks against (read when it opens).
    const std::vector<IpRange>& Ranges() const { return ranges_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool LoadById();
    void OnIdSpin(ui::NotifyInfo& n);
    void OnRateSpin(int steps);
    void OnRateLeft();

    McastChannelForm form_;
    // The form as it was first shown (the values read).
    McastChannelForm shown_;
    std::vector<IpRange> ranges_;
};

struct McastChannelKind : profile_page::EveryRecord {
    using Record = McastChannelProfileRecord;
    using Dialog = CXdslMulticastChannelProfileDlg;
    static const int kPage;
    static constexpr PrivilegeFunction kFunction = PrivilegeFunction::MulticastChannelProfiles;
    static const int kColumns;
    static const ProfileTables kTables;
    static constexpr const char* kExportStem = "xDslTVProf";
    static constexpr const char* kTitle = "xDSL Multicast Channel Profile";
    // Id, name, group address, queue, downstream rate, and the queue code (hidden).
    static std::vector<std::string> RowTexts(const Record& r);
    static std::vector<ListColumn<Record>> Columns();
    static std::string KeyText(const Record& r);
    static Record KeyOf(const Record& r);
    static std::string Describe(const Record& r);
};

class CXdslMulticastChannelProfileListPage : public CXdslProfilePage<McastChannelKind> {};

} // namespace ovram
