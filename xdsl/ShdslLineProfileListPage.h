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
#include "xdsl/ShdslLineProfileDlgs.h"
#include "xdsl/XdslProfilePage.h"

namespace ovram {

// The texts of a profile's row: name, operation mode ("2-wire", "4-wire"),
// maximum / minimum rate in kbps, annex.
std::array<std::string, 4> ShdslLineProfileRowTexts(const ShdslLineProfileRecord& record);

struct ShdslLineKind {
    using Record = ShdslLineProfileRecord;
    using Dialog = CShdslLineProfileDlg;
    static const int kPage;
    static constexpr PrivilegeFunction kFunction = PrivilegeFunction::LineProfiles;
    static const int kColumns;
    static const ProfileTables kTables;
    static constexpr std::size_t kSaveBatch = 5;
    static const int kDownloadQuestion;
    static constexpr const char* kExportStem = "ShdslLineProf";
    static constexpr const char* kTitle = "SHDSL Line Profile";
    static bool Keep(const Record&) { return true; }
    static std::vector<std::string> RowTexts(const Record& r);
    // The row's texts are made from the record, not the other way round:
    // the record goes on as it was read.
    static Record FromRow(const std::vector<std::string>& /*cells*/, const Record& asRead) { return asRead; }
    static std::vector<ListColumn<Record>> Columns();
};

class CShdslLineProfileListPage : public CXdslProfilePage<ShdslLineKind> {};

} // namespace ovram
