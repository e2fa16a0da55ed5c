#pragma once
// The multicast service profiles: a named set of multicast channel profiles
// (the channels a line port bound to the profile may receive), keyed by its
// name. The set is a map of 800 bits, the first bit (the top bit of the
// first byte) standing for channel profile 1.
// CXdslMulticastServiceProfileDlg shows, adds or modifies one (as
// XdslProfileDlg.h describes): its list holds the channel profiles of the
// NE (or of the templates), those of the set checked.
// CXdslMulticastServiceProfileListPage is the "Multicast Service" page of
// the VLAN profile list; a row shows the set as its id list and keeps it,
// hidden, as hexadecimal text.

#include <string>
#include <vector>

#include "core/wire/layouts/ProfileRecords.h"
#include "xdsl/XdslProfileDlg.h"
#include "xdsl/XdslProfilePage.h"

namespace ovram {

// The channel profile ids of a set, in ascending order.
std::vector<int> McastServiceChannelIds(const McastServiceProfileRecord& r);
// Puts channel profile `id` (1..800) into the set, or with in false takes
// it out; other ids are ignored.
void AddMcastServiceChannel(McastServiceProfileRecord& r, int id, bool in = true);
// "1,9,800": the ids of the set joined by commas, empty for an empty set.
std::string McastServiceIdList(const McastServiceProfileRecord& r);
// The 100 bytes of the set as "80 40 ... 01 " (two lower-case digits and a
// blank each), and back: the two digits at every third character are a
// byte; a text cut short leaves the rest of the set empty.
std::string McastServiceSetText(const McastServiceProfileRecord& r);
void ReadMcastServiceSetText(const std::string& text, McastServiceProfileRecord& r);

class CXdslMulticastServiceProfileDlg : public CXdslProfileDlg<McastServiceProfileRecord> {
public:
    explicit CXdslMulticastServiceProfileDlg(ui::Window* parent = nullptr);
    // The channel profiles the list offers, as read.
    const std::vector<McastChannelProfileRecord>& Channels() const { return channels_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnListSelChanged(int item, int listId) override;

private:
    bool ReadChannels();
    void CheckChannelsOfSet();
    void ShowChannel();

    std::vector<McastChannelProfileRecord> channels_;
};

struct McastServiceKind : profile_page::EveryRecord {
    using Record = McastServiceProfileRecord;
    using Dialog = CXdslMulticastServiceProfileDlg;
    static const int kPage;
    static constexpr PrivilegeFunction kFunction = PrivilegeFunction::MulticastServiceProfiles;
    static const int kColumns;
    static const ProfileTables kTables;
    static constexpr const char* kExportStem = "xDslMcSvcProf";
    static constexpr const char* kTitle = "xDSL Multicast Service Profile";
    // A set is 140 bytes: ten to a Save All request.
    static constexpr std::size_t kSaveBatch = 10;
    // Name, id list, and the set text (hidden).
    static std::vector<std::string> RowTexts(const Record& r);
    static std::vector<ListColumn<Record>> Columns();
};

class CXdslMulticastServiceProfileListPage : public CXdslProfilePage<McastServiceKind> {};

} // namespace ovram
