#pragma once
// The traffic policing profiles of ADSL line ports: the upstream committed
// rate and what becomes of packets above it (nothing, dropped, or their
// DSCP re-marked). CXdslTrafficPolicingProfileDlg shows, adds or modifies
// one (see XdslProfileDlg.h); a change to a re-marking action is first put
// to the NE's check, which refuses it while PPPoE channels use the profile.
// CXdslTrafficPolicingProfileListPage is the "Traffic Policing" page of the
// ADSL profile list. Neither the server nor its template store keeps these
// profiles: in server mode the requests end in the driver's failure.

#include <optional>
#include <string>
#include <vector>

#include "core/wire/layouts/ProfileRecords.h"
#include "xdsl/XdslProfileDlg.h"
#include "xdsl/XdslProfilePage.h"

namespace ovram {

inline constexpr std::uint32_t kCirMax = 2;
inline constexpr std::uint32_t kActionNone = 0;
inline constexpr std::uint32_t kActionDrop = 1;
inline constexpr std::uint32_t kActionFirstDscp = 2;
inline constexpr std::uint32_t kActionLast = 15;

// The action's text as the list shows it: "drop" for codes past the last.
std::string PolicingActionText(std::uint32_t code);
// The CIR after a spin click: 0..2, wrapping at both ends.
std::uint32_t SpinCir(std::uint32_t cir, int steps);

struct PolicingForm {
    std::uint32_t cir = 1;
    std::uint32_t action = kActionNone;
};
PolicingForm LoadPolicingForm(const TrafficPolicingProfileRecord& r);

// Whether the NE's policing profile of that name re-marks DSCP (an action
// other than none or drop), read through the dialog; nothing when it could
// not be read (the failure was shown). A name the NE does not hold
// re-marks nothing.
[[nodiscard]] std::optional<bool> PolicingRemarksDscp(CKDialog& dialog, const std::string& name);

class CXdslTrafficPolicingProfileDlg : public CXdslProfileDlg<TrafficPolicingProfileRecord> {
public:
    explicit CXdslTrafficPolicingProfileDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    PolicingForm form_;
};

struct PolicingKind : profile_page::EveryRecord {
    using Record = TrafficPolicingProfileRecord;
    using Dialog = CXdslTrafficPolicingProfileDlg;
    static const int kPage;
    static constexpr PrivilegeFunction kFunction = PrivilegeFunction::TrafficPolicingProfiles;
    static const int kColumns;
    static const ProfileTables kTables;
    static constexpr const char* kExportStem = "xDslTrfPoliceProf";
    static constexpr const char* kTitle = "xDSL Traffic Policing Profile";
    // Name, CIR, action text, and the action code (hidden).
    static std::vector<std::string> RowTexts(const Record& r);
    static std::vector<ListColumn<Record>> Columns();
};

class CXdslTrafficPolicingProfileListPage : public CXdslProfilePage<PolicingKind> {};

} // namespace ovram
