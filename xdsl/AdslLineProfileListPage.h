#pragma once
// CAdslLineProfileListPage: the "Line" page of the ADSL profile list. It
// lists the ADSL line profiles of an NE, or of the server's template store,
// and shows, adds, modifies and deletes them through CAdslLineProfileDlg.
// In NE mode it saves all as templates (five to a request); in template
// mode it downloads one to NEs. Only the channels the dialog shows (fast,
// interleaved) are listed.

#include <array>
#include <string>
#include <vector>

#include "core/wire/layouts/ProfileRecords.h"
#include "xdsl/AdslLineProfileDlg.h"
#include "xdsl/LineProfileKind.h"

namespace ovram {

// The texts of a profile's row: name, channel, rate mode, upstream and
// downstream maximum / minimum in kbps.
std::array<std::string, 5> AdslLineProfileRowTexts(const AdslLineProfileRecord& record);

struct AdslLineKind : LineProfileKind<AdslLineProfileRecord, CAdslLineProfileDlg, 5, &AdslLineProfileRowTexts> {
    static const int kPage;
    static const int kColumns;
    static const ProfileTables kTables;
    static const int kDownloadQuestion;
    static constexpr const char* kExportStem = "AdslLineProf";
    static constexpr const char* kTitle = "ADSL Line Profile";
    static bool Keep(const Record& r);
};

class CAdslLineProfileListPage : public CXdslProfilePage<AdslLineKind> {
public:
    static constexpr std::size_t kSaveBatch = AdslLineKind::kSaveBatch;
};

} // namespace ovram
