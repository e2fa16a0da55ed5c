/*
 * Supplies what the shared profile list page needs for SHDSL line profiles: the row texts,
 * resource ids and table set.
 */
#include "xdsl/ShdslLineProfileListPage.h"

#include <cstdio>

#include "res/ids/ShdslProfile.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr std::uint32_t kBitsPerKbps = 1000;

} // namespace

std::array<std::string, 4> ShdslLineProfileRowTexts(const ShdslLineProfileRecord& r)
{
    char rates[40];
    // The maximum comes first, and fixed widths keep rows aligned: 2312000 and 72000 give "2312 /
    // 72".
    std::snprintf(rates, sizeof rates, "%4ld / %4ld", static_cast<long>(r.maxLineRate / kBitsPerKbps),
                  static_cast<long>(r.minLineRate / kBitsPerKbps));
    // Any wire code other than four-wire shows as "2-wire", just as the form loads it.
    return {profile_page::NameOf(r), r.wireInterface == kShdslFourWire ? "4-wire" : "2-wire", rates,
            r.transmissionMode == kShdslAnnexB   ? "Annex B"
            : r.transmissionMode == kShdslAnnexA ? "Annex A"
                                                 : "Annex A + B"};
}

const int ShdslLineKind::kPage = IDD_SHDSL_LINE_PROFILE_PAGE;
const int ShdslLineKind::kColumns = IDS_COL_SHDSL_LINE_PROFILES;
const int ShdslLineKind::kDownloadQuestion = IDS_ASK_DOWNLOAD_TEMPLATE_RETRAIN;
// Entries are positional: the NE's tables first, then the template store's.
const ProfileTables ShdslLineKind::kTables{
    kTableShdslLineProfiles,         kTableShdslLineProfileCreate,         kTableShdslLineProfileDelete,
    kTableShdslLineProfileTemplates, kTableShdslLineProfileTemplateCreate, kTableShdslLineProfileTemplateDelete,
    kTableShdslLineProfileTemplateDeleteAll};

} // namespace ovram
