#pragma once
// The SHDSL PM threshold profiles: alarm thresholds of the CO side of an
// SHDSL line, a minimum SNR margin, a maximum loop attenuation and five
// 15-minute counters, each of which may be left unset (0; 127 for the
// attenuation). CShdslPmThresholdProfileDlg shows, adds or modifies one
// (see XdslProfileDlg.h); CShdslPmThresholdProfileListPage is the "PM
// Threshold" page of the SHDSL profile list.

#include <array>
#include <string>
#include <vector>

#include "core/wire/layouts/ProfileRecords.h"
#include "xdsl/XdslProfileDlg.h"
#include "xdsl/XdslProfilePage.h"

namespace ovram {

// The dialog's view of the thresholds: each box, and the value its edit
// shows (a new profile's defaults).
struct ShdslPmThresholdForm {
    int snrOn = 0, attnOn = 0, esOn = 0, sesOn = 0, uasOn = 0, loswsOn = 0, crcOn = 0;
    std::int32_t snr = 1, attn = 126, es = 1, ses = 1, uas = 1, losws = 1, crc = 1;
};
// A threshold the profile sets opens checked with its value as read (past
// the edit's range too); one not set opens clear with the edit's default.
ShdslPmThresholdForm LoadShdslPmThresholdForm(const ShdslPmThresholdProfileRecord& r);
// The thresholds of the form into the record: a clear box writes "not set".
void BuildShdslPmThresholds(const ShdslPmThresholdForm& form, ShdslPmThresholdProfileRecord& r);

class CShdslPmThresholdProfileDlg : public CXdslProfileDlg<ShdslPmThresholdProfileRecord> {
public:
    explicit CShdslPmThresholdProfileDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ApplyBoxes();

    ShdslPmThresholdForm form_;
    // The thresholds as the form first shown builds them.
    ShdslPmThresholdProfileRecord shown_{};
};

struct ShdslPmThresholdKind : profile_page::EveryRecord {
    using Record = ShdslPmThresholdProfileRecord;
    using Dialog = CShdslPmThresholdProfileDlg;
    static const int kPage;
    static constexpr PrivilegeFunction kFunction = PrivilegeFunction::PmThresholdProfiles;
    static const int kColumns;
    static const ProfileTables kTables;
    static constexpr const char* kExportStem = "ShslAlmProf";
    static constexpr const char* kTitle = "SHDSL PM Threshold Profile";
    // Name, SNR margin ("%2d", "--" when not set), loop attenuation ("%3d",
    // "---"), and "ES / SES / UAS / LOSWS / CRC" ("%3d" or "---", CRC "%5d"
    // or "-----").
    static std::vector<std::string> RowTexts(const Record& r);
    static std::vector<ListColumn<Record>> Columns();
};

class CShdslPmThresholdProfileListPage : public CXdslProfilePage<ShdslPmThresholdKind> {};

} // namespace ovram
