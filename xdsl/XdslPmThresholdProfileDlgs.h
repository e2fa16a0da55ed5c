#pragma once
// The xDSL PM threshold profiles: errored, severely errored and unavailable
// seconds of the 15-minute and 1-day intervals at both line ends (CO and
// RT); a threshold of 0 is off. CXdslPmThresholdProfileDlg shows, adds or
// modifies one (see XdslProfileDlg.h); CXdslPmThresholdProfileListPage is
// the "PM Threshold" page of the ADSL profile list.

#include <array>
#include <string>
#include <vector>

#include "core/wire/layouts/ProfileRecords.h"
#include "xdsl/XdslProfileDlg.h"
#include "xdsl/XdslProfilePage.h"

namespace ovram {

// The twelve thresholds in the order of the dialog's checks and the list's
// columns: CO 15-minute, CO 1-day, RT 15-minute, RT 1-day; ES, SES, UAS in each.
using PmThresholds = std::array<std::uint32_t, 12>;
PmThresholds ThresholdsOf(const XdslPmThresholdProfileRecord& r);
void SetThresholds(XdslPmThresholdProfileRecord& r, const PmThresholds& values);

// The dialog's view of a threshold: its box, and the seconds its edit shows.
struct PmThresholdForm {
    std::array<int, 12> on{};
    std::array<std::uint32_t, 12> seconds{};
};
// A threshold of the NE opens checked and within its edit's range, 0 opens
// clear with 1 in its edit; a clear box writes 0.
PmThresholdForm LoadPmThresholdForm(const XdslPmThresholdProfileRecord& r);
PmThresholds BuildPmThresholds(const PmThresholdForm& form);

class CXdslPmThresholdProfileDlg : public CXdslProfileDlg<XdslPmThresholdProfileRecord> {
public:
    explicit CXdslPmThresholdProfileDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ApplyBoxes();

    // Members the declared fields edit, one pair a threshold.
    struct Fields {
        int on0, on1, on2, on3, on4, on5, on6, on7, on8, on9, on10, on11;
        std::uint32_t s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11;
    };
    void ToFields(const PmThresholdForm& form);
    PmThresholdForm FromFields() const;
    Fields fields_{};
};

struct PmThresholdKind : profile_page::EveryRecord {
    using Record = XdslPmThresholdProfileRecord;
    using Dialog = CXdslPmThresholdProfileDlg;
    static const int kPage;
    static constexpr PrivilegeFunction kFunction = PrivilegeFunction::PmThresholdProfiles;
    static const int kColumns;
    static const ProfileTables kTables;
    static constexpr const char* kExportStem = "xDslAlmProf";
    static constexpr const char* kTitle = "xDSL PM Threshold Profile";
    // Name, then per group "ES / SES / UAS" ("%3d" 15-minute, "%5d" 1-day; 0 as "---" or "-----").
    static std::vector<std::string> RowTexts(const Record& r);
    static std::vector<ListColumn<Record>> Columns();
};

class CXdslPmThresholdProfileListPage : public CXdslProfilePage<PmThresholdKind> {};

} // namespace ovram
