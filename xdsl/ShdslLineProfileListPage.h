#pragma once
// CShdslLineProfileListPage: the "Line" page of the SHDSL profile list. It
// lists the SHDSL line profiles of an NE, or of the server's template store,
// keeps the records it read, and shows, adds, modifies and deletes them
// through CShdslLineProfileDlg. In NE mode it saves all as templates (five
// to a request); in template mode it downloads one to NEs.

#include <array>
#include <string>
#include <vector>

#include "core/wire/layouts/ProfileRecords.h"
#include "xdsl/LineProfileKind.h"
#include "xdsl/ShdslLineProfileDlgs.h"

namespace ovram {

// The texts of a profile's row: name, operation mode ("2-wire", "4-wire"),
// maximum / minimum rate in kbps, annex.
std::array<std::string, 4> ShdslLineProfileRowTexts(const ShdslLineProfileRecord& record);

struct ShdslLineKind : LineProfileKind<ShdslLineProfileRecord, CShdslLineProfileDlg, 4, &ShdslLineProfileRowTexts> {
    static const int kPage;
    static const int kColumns;
    static const ProfileTables kTables;
    static const int kDownloadQuestion;
    static constexpr const char* kExportStem = "ShdslLineProf";
    static constexpr const char* kTitle = "SHDSL Line Profile";
};

class CShdslLineProfileListPage : public CXdslProfilePage<ShdslLineKind> {};

} // namespace ovram
